#pragma once
// The image providers through which the windows show pictures:
//   image://picture/<folder>/<file>  the program's own pictures, from its
//                                    resources at :/<folder>/<file>;
//   image://theme/<name>?fallback=<file>
//                                    the desktop icon theme's icon <name>,
//                                    or our own :/icons/<file> when the
//                                    theme has none.
// Every engine that loads the program's QML installs them.
//
// Why not qrc: URLs and icon.name: the first time Qt Quick reads an image
// from a file (a resource included), it asks every image plug-in of the
// system which formats it reads, and that loads every one of them with the
// libraries under it (TIFF, WebP, JPEG, MNG and more, about 1.4 MB before
// the first frame). A provider reads its picture with the one plug-in its
// format needs.
class QQmlEngine;

namespace skarbo {

void installImageProviders(QQmlEngine& engine);

}  // namespace skarbo
