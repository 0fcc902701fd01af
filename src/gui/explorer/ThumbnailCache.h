#pragma once
// Thumbnails of picture files, made on worker threads and kept in memory.
// They come from the desktop's shared thumbnail cache when another program
// (or this one) made them for the file as it is now (core/fileinfo/
// SharedThumbnails); otherwise they are decoded with QImageReader, and with
// "SaveThumbnails" written to that cache in its normal or large size (a file
// that cannot be decoded is noted in the program's fail folder).

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

namespace vantorim::gui {

class ThumbnailCache : public QObject {
  Q_OBJECT
public:
  explicit ThumbnailCache(QObject* parent = nullptr);
  ~ThumbnailCache() override;

  void setThumbnailSize(QSize size);
  QSize thumbnailSize() const { return m_size; }
  // Whether thumbnails made here are written to the shared cache; the
  // storage type of older versions (central or per folder) is not used.
  void setStorage(bool save, int storageType);

  // True for names whose extension QImageReader can decode.
  static bool isPicture(const QString& name);

  // The thumbnail when ready; otherwise queues it (once) and returns a null image.
  QImage thumbnail(const QString& path);
  // Drops queued work (folder changed).
  void clearQueue();

Q_SIGNALS:
  void ready(const QString& path);

private:
  void keep(const QString& path, const QImage& image);

  QSize m_size{120, 120};
  bool m_save = false;
  // Decoded thumbnails, at most about 256 MiB of them: a folder of 100 000
  // pictures would otherwise hold gigabytes. The least recently used go first.
  QCache<QString, QImage> m_images{256 * 1024};  // cost in KiB
  QSet<QString> m_pending;
  QThreadPool m_pool;
  quint64 m_generation = 0;
};

}  // namespace vantorim::gui
