#pragma once
// The about box's pictures, drawn here as the toolbar's icons are: the product's mark (a reed boat)
// and the box's background.

namespace forms::qt {
class Pictures;
}

void addAboutPictures(forms::qt::Pictures& pictures);
