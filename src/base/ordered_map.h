#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A map from text that keeps the order in which keys were first inserted. Records keep their
// lesson maps in catalogue order and their JSON objects in the order they were read, so the same
// value always encodes to the same text.
template <class V> class OrderedMap {
public:
    using value_type = std::pair<QString, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items)
    {
        for (const auto &item : items)
            insert(item.first, item.second);
    }

    bool contains(const QString &key) const { return find(key) != nullptr; }
    const V *find(const QString &key) const
    {
        for (const auto &item : m_items)
            if (item.first == key)
                return &item.second;
        return nullptr;
    }
    V value(const QString &key, const V &fallback = V()) const
    {
        const V *found = find(key);
        return found ? *found : fallback;
    }
    // Replaces the value of a known key in place; a new key goes to the end.
    void insert(const QString &key, const V &value)
    {
        for (auto &item : m_items) {
            if (item.first == key) {
                item.second = value;
                return;
            }
        }
        m_items.emplace_back(key, value);
    }
    // Appends an entry whose key the map does not hold yet, without looking for it: for readers
    // that already know their keys are distinct (a JSON object's keys, read in order).
    void appendNew(const QString &key, const V &value) { m_items.emplace_back(key, value); }
    void appendNew(QString &&key, V &&value) { m_items.emplace_back(std::move(key), std::move(value)); }
    void reserve(qsizetype size) { m_items.reserve(std::size_t(size)); }
    bool remove(const QString &key)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it->first == key) {
                m_items.erase(it);
                return true;
            }
        }
        return false;
    }
    QStringList keys() const
    {
        QStringList out;
        out.reserve(qsizetype(m_items.size()));
        for (const auto &item : m_items)
            out.append(item.first);
        return out;
    }
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    bool operator==(const OrderedMap &other) const = default;

private:
    std::vector<value_type> m_items;
};
