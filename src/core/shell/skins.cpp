/*
 * Turns a skin number into an application palette and applies it. Each entry in kSkins holds three
 * colours, which paletteOf lays over the style's standard palette, filling in white texts and a
 * darker base for a dark window. makeReadable then adjusts texts and highlight until they read
 * against their backgrounds. ApplySkin switches to Fusion before setting the palette.
 */
#include "core/shell/skins.h"

#include "platform/ui/contrast.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
struct Skin {
    QColor window;
    QColor button;
    QColor highlight;
};

const Skin kSkins[SkinCount] = {
    {QColor(0xec, 0xf2, 0xf8), QColor(0xd6, 0xe4, 0xf0), QColor(0x2f, 0x6f, 0xb0)},
    {QColor(0xf2, 0xf2, 0xf2), QColor(0xdd, 0xdd, 0xdd), QColor(0x55, 0x55, 0x55)},
    {QColor(0xee, 0xf6, 0xee), QColor(0xd3, 0xe8, 0xd3), QColor(0x3a, 0x82, 0x4a)},
    {QColor(0xfb, 0xf3, 0xe6), QColor(0xf0, 0xdf, 0xc2), QColor(0xb0, 0x6a, 0x20)},
    {QColor(0xf6, 0xee, 0xf6), QColor(0xe6, 0xd4, 0xe6), QColor(0x80, 0x40, 0x80)},
    {QColor(0xe9, 0xf4, 0xf6), QColor(0xcc, 0xe6, 0xea), QColor(0x1f, 0x7a, 0x8c)},
    {QColor(0xf8, 0xec, 0xec), QColor(0xec, 0xd2, 0xd2), QColor(0xa0, 0x30, 0x30)},
    {QColor(0xf3, 0xf3, 0xe8), QColor(0xe2, 0xe2, 0xc8), QColor(0x70, 0x70, 0x20)},
    {QColor(0xea, 0xee, 0xf6), QColor(0xcf, 0xd8, 0xea), QColor(0x3a, 0x4a, 0x9a)},
    {QColor(0x45, 0x4a, 0x50), QColor(0x5a, 0x60, 0x68), QColor(0x6f, 0xa8, 0xdc)},
    {QColor(0xfa, 0xfa, 0xfa), QColor(0xe8, 0xee, 0xf4), QColor(0x00, 0x78, 0xd4)},
};

// Every text readable on its background, selected text on the selection,
// links on pages and lists; disabled texts faded towards their background
// only as far as they stay readable.
void makeReadable(QPalette &p)
{
    using platform::fadedOn;
    using platform::readableOn;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive};
    for (const QPalette::ColorGroup g : groups) {
        // Here the highlight colour is moved, not the white highlighted text, and only when the
        // pair falls below kReadableContrast.
        if (platform::contrastRatio(p.color(g, QPalette::HighlightedText), p.color(g, QPalette::Highlight)) <
            platform::kReadableContrast)
            p.setColor(g, QPalette::Highlight,
                       readableOn(p.color(g, QPalette::Highlight), p.color(g, QPalette::HighlightedText)));
        p.setColor(g, QPalette::WindowText, readableOn(p.color(g, QPalette::WindowText), p.color(g, QPalette::Window)));
        p.setColor(g, QPalette::ButtonText, readableOn(p.color(g, QPalette::ButtonText), p.color(g, QPalette::Button)));
        p.setColor(g, QPalette::Text, readableOn(p.color(g, QPalette::Text), p.color(g, QPalette::Base)));
        p.setColor(g, QPalette::Link, readableOn(p.color(g, QPalette::Link), p.color(g, QPalette::Base)));
        p.setColor(g, QPalette::LinkVisited, readableOn(p.color(g, QPalette::LinkVisited), p.color(g, QPalette::Base)));
        p.setColor(g, QPalette::ToolTipText, readableOn(p.color(g, QPalette::ToolTipText), p.color(g, QPalette::ToolTipBase)));
        p.setColor(g, QPalette::PlaceholderText, fadedOn(p.color(g, QPalette::Text), p.color(g, QPalette::Base)));
    }
    const auto disabled = QPalette::Disabled;
    // A disabled button is flat, on the window's colour, so that its faded
    // caption stands apart from an enabled one even on a dark skin.
    p.setColor(disabled, QPalette::Button, p.color(QPalette::Active, QPalette::Window));
    // The faded colours start from the current group's text colour and are measured against the
    // disabled background just set.
    p.setColor(disabled, QPalette::WindowText, fadedOn(p.color(QPalette::WindowText), p.color(disabled, QPalette::Window)));
    p.setColor(disabled, QPalette::ButtonText, fadedOn(p.color(QPalette::ButtonText), p.color(disabled, QPalette::Button)));
    p.setColor(disabled, QPalette::Text, fadedOn(p.color(QPalette::Text), p.color(disabled, QPalette::Base)));
}

QPalette paletteOf(const Skin &skin)
{
    // setColor without a group sets the role in every group, including Disabled, and makeReadable
    // then overrides it.
    QPalette p = QApplication::style()->standardPalette();
    // QColor lightness runs from 0 to 255, so anything under half counts as dark.
    const bool dark = skin.window.lightness() < 128;
    p.setColor(QPalette::Window, skin.window);
    p.setColor(QPalette::Button, skin.button);
    p.setColor(QPalette::Highlight, skin.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    if (dark) {
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::Base, skin.window.darker(120));
        p.setColor(QPalette::AlternateBase, skin.window);
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::ToolTipBase, skin.button);
        p.setColor(QPalette::ToolTipText, Qt::white);
    }
    makeReadable(p);
    return p;
}
} // namespace

void ApplySkin(int index)
{
    // An index of SkinCount or more is treated this way, so 11 changes nothing.
    if (index >= SkinCount)
        return; // an unknown skin leaves the look as it is
    if (index < 0) {
        QApplication::setPalette(QApplication::style()->standardPalette());
        return;
    }
    // The style goes first because SkinPalette builds on the current style's standard palette. If
    // Fusion cannot be created, the current style is kept.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(SkinPalette(index));
}

QPalette SkinPalette(int index)
{
    if (index < 0 || index >= SkinCount)
        return QApplication::style()->standardPalette();
    return paletteOf(kSkins[index]);
}

// With SkinCount 11, 10 gives -1 and -1 gives 0, so the plain look sits in the cycle between the
// last skin and the first.
int NextSkin(int index) { return index + 1 >= SkinCount ? -1 : index + 1; }
