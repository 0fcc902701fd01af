/*
 * Thumbnails are kept in a memory cache limited by size and keyed by path. A miss queues one
 * ThumbnailJob per path on a private thread pool and returns a null image. The job takes the
 * desktop's shared thumbnail if there is one, and otherwise decodes the picture with QImageReader,
 * writing it back to the shared cache when saving is on. The result comes back through a queued
 * call on the cache's own thread. Each job carries the generation it was queued under; clearQueue
 * and a size change raise it, so late results are dropped, and ready(path) is emitted only for
 * results that are kept.
 */
#include "gui/explorer/ThumbnailCache.h"

#include "core/fileinfo/SharedThumbnails.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QRunnable>
#include <QThread>

#include <functional>

namespace vantorim::gui {

namespace {

// An image that fits `size`, never made larger than it is.
QImage fitted(const QImage& image, QSize size) {
  // A picture that already fits both sides is returned as it is: 100x80 in a 120x120 box stays
  // 100x80, while 400x200 becomes 120x60.
  if (image.width() <= size.width() && image.height() <= size.height()) return image;
  return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Reads the shared cache, or decodes the picture (and shares what it made).
class ThumbnailJob : public QRunnable {
public:
  ThumbnailJob(QString path, QSize size, bool save, quint64 generation,
               std::function<void(const QString&, const QImage&, quint64)> deliver)
      : m_path(std::move(path)), m_size(size), m_save(save), m_generation(generation), m_deliver(std::move(deliver)) {}
  // This runs on a pool thread, so m_deliver itself must carry the result over to the cache's
  // thread.
  void run() override { m_deliver(m_path, make(), m_generation); }

private:
  QImage make() const {
    // The shared cache's size class is chosen from the larger side of the requested size; its
    // pixel edge becomes the box the picture is decoded into.
    const fileinfo::ThumbnailSize cacheSize = fileinfo::thumbnailSizeFor(std::max(m_size.width(), m_size.height()));
    const int pixels = fileinfo::thumbnailPixels(cacheSize);
    // The cache's own files are never made into thumbnails of themselves.
    const bool shared = !fileinfo::isInThumbnailCache(m_path);
    // Being non-null, the 1x1 marker is stored in m_images like a real thumbnail, so thumbnail()
    // returns it instead of queueing the file again.
    const QImage undecodable(1, 1, QImage::Format_ARGB32);  // not tried again while shown
    if (shared) {
      const QByteArray png = fileinfo::readThumbnail(m_path, cacheSize);
      if (!png.isEmpty())
        if (const QImage cached = QImage::fromData(png, "PNG"); !cached.isNull()) return fitted(cached, m_size);
      // A shared PNG that does not parse falls through to here. A file already noted as failed is
      // not decoded again.
      if (fileinfo::thumbnailFailed(m_path)) return undecodable;
    }
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const QSize box(pixels, pixels);
    // Large pictures are scaled while they are read; with a 256 box, 4000x3000 is read as 256x192.
    // When the reader cannot tell the size, the full picture is read and shrunk below.
    if (full.isValid() && (full.width() > pixels || full.height() > pixels)) reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
      // A failure is noted only when saving is on, and only for files outside the cache.
      if (shared && m_save) (void)fileinfo::noteThumbnailFailure(m_path);
      return undecodable;
    }
    // This also covers reads with no scaled size set, so the PNG kept in the shared cache never
    // exceeds its box.
    image = fitted(image, box);
    if (shared && m_save) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      // A thumbnail that cannot be kept is still shown.
      if (image.save(&buffer, "PNG")) (void)fileinfo::writeThumbnail(m_path, cacheSize, png);
    }
    // The shared copy stays at the cache's size; only the returned image is fitted to the
    // requested view size.
    return fitted(image, m_size);
  }

  QString m_path;
  QSize m_size;
  bool m_save;
  quint64 m_generation;
  std::function<void(const QString&, const QImage&, quint64)> m_deliver;
};

}  // namespace

ThumbnailCache::ThumbnailCache(QObject* parent) : QObject(parent) {
  // One core is left to the UI thread, with at least one worker.
  m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

ThumbnailCache::~ThumbnailCache() {
  // Jobs not yet started are dropped, and the destructor waits for running ones before the pool
  // goes away.
  m_pool.clear();
  m_pool.waitForDone();
}

void ThumbnailCache::setThumbnailSize(QSize size) {
  // Kept and queued thumbnails were made for the old size, so both are dropped and the next
  // thumbnail() call queues afresh.
  if (size == m_size || !size.isValid()) return;
  m_size = size;
  clearQueue();
  m_images.clear();
}

// The storage type argument is ignored.
void ThumbnailCache::setStorage(bool save, int) { m_save = save; }

bool ThumbnailCache::isPicture(const QString& name) {
  // Built once, on the first call, from QImageReader's format names in lower case.
  static const QSet<QString> formats = [] {
    QSet<QString> s;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) s.insert(QString::fromLatin1(f).toLower());
    return s;
  }();
  const qsizetype dot = name.lastIndexOf('.');
  // Only the text after the last dot counts: "a.tar.PNG" gives "png", and a name with no dot is
  // never a picture.
  return dot >= 0 && formats.contains(name.mid(dot + 1).toLower());
}

void ThumbnailCache::keep(const QString& path, const QImage& image) {
  // The cost is in KiB and at least 1, so even the 1x1 failure marker counts. A 120x120 ARGB32
  // image of 57600 bytes costs 56.
  m_images.insert(path, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

QImage ThumbnailCache::thumbnail(const QString& path) {
  // A hit also makes the entry the most recently used.
  if (const QImage* hit = m_images.object(path)) return *hit;
  // A path already queued is not queued twice; the caller waits for ready().
  if (m_pending.contains(path)) return {};
  m_pending.insert(path);
  // The QPointer lets the result be dropped if the cache is destroyed before the queued call runs.
  QPointer<ThumbnailCache> self(this);
  m_pool.start(new ThumbnailJob(path, m_size, m_save, m_generation,
                                [self](const QString& p, const QImage& img, quint64 gen) {
                                  QMetaObject::invokeMethod(
                                      self.data(),
                                      [self, p, img, gen] {
                                        // A result from an older generation is dropped without
                                        // touching m_pending, because clearQueue already emptied
                                        // it and the path may have been queued again since.
                                        if (!self || gen != self->m_generation) return;
                                        self->m_pending.remove(p);
                                        self->keep(p, img);
                                        Q_EMIT self->ready(p);
                                      },
                                      Qt::QueuedConnection);
                                }));
  return {};
}

void ThumbnailCache::clearQueue() {
  // Only jobs that have not started are removed. Running ones finish and deliver under the old
  // generation, which the raise below makes them lose.
  m_pool.clear();
  ++m_generation;
  m_pending.clear();
}

}  // namespace vantorim::gui
