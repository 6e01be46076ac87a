// The images of the process. Each is decoded when it is first needed, and then kept.
#pragma once

#include <vector>

#include "standins/engine/plexas/Common.h"
#include "standins/engine/plexas/draw/Png.h"

namespace plexa {

// Any format that GDI+ reads, such as a reseller's logo may have.
std::optional<Pixels> DecodeWithSystem(const wchar_t* file);

struct PictureSpec {
  bool operator==(const PictureSpec&) const = default;

  CString file;
  int states = 1;  // Columns: normal, hot, pressed, disabled.
  int checks = 1;  // Rows: unchecked, checked, indeterminate.
  int slice = 0;
  bool tint = false;
};

struct Picture {
  // The same spec always gives the same id.
  static ImageId Register(const PictureSpec& spec);
  // 0 when no picture has that file.
  static ImageId FindByFile(const wchar_t* file);

  // Null for an unknown id, and for a file that is no image.
  static const Picture* Get(ImageId id);

  SIZE CellSize() const { return {width / spec.states, height / spec.checks}; }
  // The part for an element's state word and check state.
  RECT Cell(UINT state, bool enabled, int check) const;

  PictureSpec spec;
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;  // Premultiplied, from the top.
};

}  // namespace plexa
