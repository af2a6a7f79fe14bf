#include "pdf_test_support.h"

#include "base/app_error.h"

#include <QRegularExpression>

namespace pdf_testing {

QCoro::Task<> CapturingPdfPrinter::layoutPdf(QString jobName, QByteArray document)
{
    if (failWith)
        throw AppError(*failWith);
    jobNames.append(jobName);
    documents.append(document);
    co_return;
}

PdfReadBack::PdfReadBack(const QByteArray &pdf) : m_bytes(pdf)
{
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document.load(&m_buffer);
}

bool PdfReadBack::isA4Landscape(int page) const
{
    const QSizeF size = pageSize(page);
    return qAbs(size.width() - 841.89) < 1 && qAbs(size.height() - 595.28) < 1;
}

QString PdfReadBack::compactText(int page) const { return compact(m_document.getAllText(page).text()); }

QString compact(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return QString(text).remove(space);
}

int embeddedFontCount(const QByteArray &pdf) { return int(pdf.count("/FontFile2")); }

} // namespace pdf_testing
