#pragma once
// The settings of thumbnails: the pop-up thumbnail over the explorer panes and
// the thumbnail view (size, border, spacing, captions, cache). Plain values
// with their defaults.

#include <cstdint>

namespace vantorim::fileinfo {

struct ThumbnailSettings {
  bool ThumbLinks = true;
  bool ThumbRechts = false;
  std::int32_t ThumbHintSize = 350;
  std::uint8_t ThumbTransparenz = 255;  // opacity; low 8 bits of the stored value
  bool BorderJustForPictures = false;
  bool HideCaptions = false;
  bool ThumbnailDetails = false;
  bool DetailedHints = true;
  bool SaveThumbnails = false;
  bool ShowSmallIcon = true;
  bool ShowXLIcons = false;
  bool LoadAllThumbsAtOnce = true;
  std::int32_t HighlightPics = 0;
  std::int32_t BorderType = 4;
  std::int32_t Randgroesse = 2;
  std::int32_t StorageType = 0;
  std::int32_t ThumbBreite = 12;
  std::int32_t ThumbHoehe = 12;
  std::int32_t HSpacing = 2;
  std::int32_t VSpacing = 20;

  bool operator==(const ThumbnailSettings&) const = default;
};

}  // namespace vantorim::fileinfo
