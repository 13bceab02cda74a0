/*
 * Walks a component tree and lays it out from a Layout whose tables have already been read. Each
 * child's key is its component ID, prefixed by the keys of its ancestors and joined with "-",
 * which matches how readComponent keys nested "children". Each component is placed from the bounds
 * and hitbox tables. Knobs, buttons and image components then get the pictures named under their
 * asset roles.
 */
#include "skin/Layout.h"

#include "skin/ArtImageComponent.h"
#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"

namespace
{
// Filmstrip frames are stacked vertically, so each frame is the picture's height divided by this
// count: a 72 x 6552 strip gives frames 72 high.
constexpr int filmstripFrames = 91;

using Roles = std::unordered_map<std::string, std::string>;

std::string roleOf (const Roles& roles, const std::string& role)
{
    const auto found = roles.find (role);
    return found != roles.end() ? found->second : std::string();
}

void giveKnobImages (TextureKnob& knob, const Roles& roles)
{
    const auto art = ArtImage::named (roleOf (roles, "filmstrip"));
    // A knob whose filmstrip cannot be found keeps the one it had.
    if (art.isValid())
        knob.setFilmstrip (art, filmstripFrames, art.getWidth(), art.getHeight() / filmstripFrames);
}

void giveButtonImages (GloamImageButton& button, const Roles& roles)
{
    const auto unset = ArtImage::named (roleOf (roles, "unset"));
    const auto set = ArtImage::named (roleOf (roles, "set"));
    const auto over = ArtImage::named (roleOf (roles, "over"));
    // With no "over" picture, pointing at the button shows the unset picture.
    button.setArtImages (unset, over.isValid() ? over : unset, set, true);
}

void giveImage (juce::ImageComponent& imageComponent, const Roles& roles)
{
    const auto art = ArtImage::named (roleOf (roles, "image"));
    if (! art.isValid())
        return;

    // Only an ArtImageComponent draws sharp at every scale; any other image component receives
    // just the 1x rendering.
    if (auto* artComponent = dynamic_cast<ArtImageComponent*> (&imageComponent))
        artComponent->setArt (art);
    else
        imageComponent.setImage (art.imageFor (1.0f));
}

/** Places one component by its key, and gives it its images if it is a knob,
    a button or an image the layout names images for. */
void applyToComponent (const Layout& layout, juce::Component& child, const std::string& key)
{
    const auto boundsEntry = layout.bounds.find (key);
    // A key with no bounds keeps the component where it is, and one with no hitbox uses the drawn
    // area as its hit area.
    const auto b = boundsEntry != layout.bounds.end() ? boundsEntry->second : child.getBounds();
    const auto hitEntry = layout.hitboxes.find (key);
    const auto h = hitEntry != layout.hitboxes.end() ? hitEntry->second : b;

    // A hit area that encloses the drawn area enlarges the component;
    // its image is then drawn offset inside it.
    juce::Point<int> offset;
    // Example: with b = (10, 10, 40, 40) and h = (5, 5, 50, 50), the component takes h and its
    // image is offset by (5, 5). A hitbox that does not enclose b is ignored for placement.
    if (h.contains (b))
    {
        child.setBounds (h);
        offset = b.getPosition() - h.getPosition();
    }
    else
    {
        child.setBounds (b);
    }

    const auto assetEntry = layout.assets.find (key);
    const Roles* roles = assetEntry != layout.assets.end() ? &assetEntry->second : nullptr;

    // The knob and button classes are tested before the juce::ImageComponent branch, so each
    // component gets exactly one kind of treatment.
    if (auto* knob = dynamic_cast<TextureKnob*> (&child))
    {
        knob->setImageOffset (offset.x, offset.y);
        if (roles != nullptr)
            giveKnobImages (*knob, *roles);
    }
    else if (auto* button = dynamic_cast<GloamImageButton*> (&child))
    {
        // Buttons take h even when it does not enclose b, because their hit test works in the
        // parent's coordinates.
        button->setHitRect (h.getX(), h.getY(), h.getWidth(), h.getHeight());
        if (roles != nullptr)
            giveButtonImages (*button, *roles);
    }
    else if (auto* imageComponent = dynamic_cast<juce::ImageComponent*> (&child))
    {
        if (roles != nullptr)
            giveImage (*imageComponent, *roles);
    }
}
} // namespace

void Layout::applyTo (juce::Component* parent, bool resizeToUi, const std::string& prefix)
{
    if (parent == nullptr)
        return;

    // Only the outermost call resizes, because recursive calls pass false.
    if (resizeToUi)
        parent->setSize (uiWidth, uiHeight);

    for (auto* child : parent->getChildren())
    {
        if (child == nullptr)
            continue;

        const std::string id = child->getComponentID().toStdString();
        const std::string key = prefix.empty() ? id : prefix + "-" + id;
        applyToComponent (*this, *child, key);

        // Recursion also descends into the children of knobs and buttons, with this child's key as
        // their prefix.
        if (child->getNumChildComponents() > 0)
            applyTo (child, false, key);
    }
}
