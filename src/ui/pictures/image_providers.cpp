/*
 * Each call makes two new providers and hands them to one engine, so another engine needs its own
 * call.
 */
#include "image_providers.h"

#include <QQmlEngine>

#include "picture_provider.h"
#include "theme_icon_provider.h"

namespace skarbo {

void installImageProviders(QQmlEngine& engine) {
    // The engine owns the providers.
    engine.addImageProvider(QStringLiteral("picture"), new PictureProvider);
    engine.addImageProvider(QStringLiteral("theme"), new ThemeIconProvider);
}

}  // namespace skarbo
