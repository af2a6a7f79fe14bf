#pragma once

#include "printing/pdf_printing.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPdfDocument>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// A print dialog stand-in and a reader for the PDFs the app prints.
namespace pdf_testing {

// Records what is handed to the print dialog, or fails with the given message.
class CapturingPdfPrinter : public PdfPrinter {
public:
    QCoro::Task<> layoutPdf(QString jobName, QByteArray document) override;
    QStringList jobNames;
    QList<QByteArray> documents;
    std::optional<QString> failWith;
};

// A PDF read back with Qt PDF.
class PdfReadBack {
public:
    explicit PdfReadBack(const QByteArray &pdf);
    PdfReadBack(const PdfReadBack &) = delete;
    PdfReadBack &operator=(const PdfReadBack &) = delete;

    bool isReady() const { return m_document.status() == QPdfDocument::Status::Ready; }
    int pageCount() const { return m_document.pageCount(); }
    QSizeF pageSize(int page) const { return m_document.pagePointSize(page); }
    bool isA4Landscape(int page) const;
    // The page's text without white space: text extraction breaks lines where glyphs jump.
    QString compactText(int page) const;
    QImage render(int page, QSize size) const { return m_document.render(page, size); }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    // Qt PDF reads text and renders through non-const calls.
    mutable QPdfDocument m_document;
};

// The text without white space, to look for in compactText.
QString compact(const QString &text);
// How many fonts the PDF embeds as TrueType data.
int embeddedFontCount(const QByteArray &pdf);

} // namespace pdf_testing
