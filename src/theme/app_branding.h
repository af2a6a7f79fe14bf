#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The branding image, assets/branding/master_ves_app_icon.png, comes also in smaller copies made from
// it (assets/branding/ves_app_icon_<pixels>.png): the window icon and the logos take the size they
// show, so the start decodes a few thousand pixels instead of the master's quarter million.

// The sizes of the prepared copies, in pixels a side, smallest first.
QList<int> brandingImageSizes();

// The branding image with at least `pixels` pixels a side: the smallest prepared copy that large,
// or the master when none is. Null when the resource is missing. Read as PNG without asking Qt's
// image plugins, which would otherwise all be loaded to be asked whether they know the file.
QImage brandingImage(int pixels);

// The application's window icon: the prepared copies of the sizes a title bar and a task bar use.
QIcon brandingWindowIcon();
