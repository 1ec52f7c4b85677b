#include "ui/edit_style.h"

EditStyle::EditStyle()
    : reserved(0),
      cueTextColor(0xB4B4B4),
      textColor(0x5A5A5A),
      disabledTextColor(0xB4B4B4),
      font(static_cast<HFONT>(GetStockObject(DEVICE_DEFAULT_FONT))),
      margins{0, 0, 0, 0},
      image(nullptr),
      tag(0),
      handler(nullptr) {}

int EditStyle::CopyFrom(const EditStyle& other) {
    if (!cueText.Assign(other.cueText)) return 0;
    if (!text.Assign(other.text)) return 0;
    cueTextColor = other.cueTextColor;
    textColor = other.textColor;
    disabledTextColor = other.disabledTextColor;
    font = other.font;
    margins = other.margins;
    image = other.image;
    tag = other.tag;
    handler = other.handler;
    return 1;
}
