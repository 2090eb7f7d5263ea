// Reads a chart file back: a PNG of the expected size with more than one
// colour, or an SVG whose size and view box are the expected pixels.
//   chart_readback FILE WIDTH HEIGHT
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
  if (path.endsWith(QLatin1String(".svg"))) {
    QSvgRenderer svg(path);
    // Its own size in pixels too, so that it opens as large as it was asked for.
    if (!svg.isValid() || svg.viewBoxF().size().toSize() != size || svg.defaultSize() != size) {
      std::fprintf(stderr, "not an SVG of %dx%d\n", size.width(), size.height());
      return 1;
    }
    return 0;
  }
  const QImage image(path);
  if (image.isNull() || image.size() != size || image.pixel(0, 0) == image.pixel(size.width() / 2, size.height() / 2)) {
    std::fprintf(stderr, "not a PNG chart of %dx%d\n", size.width(), size.height());
    return 1;
  }
  return 0;
}
