// Writes an edition's user manual: WriteManual TEXT PRODUCT OUTPUT.pdf. The text holds the program's pages, one
// paragraph per line; "%1" stands for the product's name.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[])
{
    // No display is needed to write a PDF.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: WriteManual TEXT PRODUCT OUTPUT.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll()).arg(QString::fromLocal8Bit(argv[2]));
    QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setTitle(text.section(QLatin1Char('\n'), 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(96);
    QTextDocument document;
    document.setPlainText(text);
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * document.pageSize().height());
        document.drawContents(&painter, QRectF(QPointF(0, page * document.pageSize().height()), document.pageSize()));
        painter.restore();
    }
    return painter.end() ? 0 : 1;
}
