// Build-time tool: writes a program's help document, a PDF, from its Markdown text in the source tree.
//     xqm_help_pdf <text.md> <document.pdf>
// Runs headless (QT_QPA_PLATFORM=offscreen); the document is written whole or not at all.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <text.md> <document.pdf>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QFile text(QString::fromLocal8Bit(argv[1]));
    if (!text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(text.errorString()));
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont("Liberation Sans", 10));
    document.setMarkdown(QString::fromUtf8(text.readAll()));

    QSaveFile pdf(QString::fromLocal8Bit(argv[2]));
    if (!pdf.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(pdf.errorString()));
        return 1;
    }
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(document.toPlainText().section('\n', 0, 0));
        writer.setCreator("XQM");
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                         QPageLayout::Millimeter));
        document.print(&writer);
    }
    if (!pdf.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(pdf.errorString()));
        return 1;
    }
    return 0;
}
