#include "skin/Layout.h"

#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"
#include "skin/ResourceRegistry.h"

namespace
{
constexpr int filmstripFrames = 91;

juce::Image imageFor (const std::string& fileName)
{
    const auto& registry = getResourceRegistry();
    if (! registry.contains (fileName))
        return {};
    const auto entry = registry.get (fileName);
    return juce::ImageCache::getFromMemory (entry.data, entry.size);
}

std::string roleOf (const std::unordered_map<std::string, std::string>& roles, const std::string& role)
{
    const auto found = roles.find (role);
    return found != roles.end() ? found->second : std::string();
}
} // namespace

void Layout::applyTo (juce::Component* parent, bool resizeToUi, const std::string& prefix)
{
    if (parent == nullptr)
        return;

    if (resizeToUi)
        parent->setSize (uiWidth, uiHeight);

    for (auto* child : parent->getChildren())
    {
        if (child == nullptr)
            continue;

        const std::string id = child->getComponentID().toStdString();
        const std::string key = prefix.empty() ? id : prefix + "-" + id;

        const auto boundsEntry = bounds.find (key);
        const auto b = boundsEntry != bounds.end() ? boundsEntry->second : child->getBounds();
        const auto hitEntry = hitboxes.find (key);
        const auto h = hitEntry != hitboxes.end() ? hitEntry->second : b;

        // A hit area that encloses the drawn area enlarges the component;
        // its image is then drawn offset inside it.
        juce::Point<int> offset;
        if (h.contains (b))
        {
            child->setBounds (h);
            offset = b.getPosition() - h.getPosition();
        }
        else
        {
            child->setBounds (b);
        }

        const auto assetEntry = assets.find (key);
        const bool hasAssets = assetEntry != assets.end();

        if (auto* knob = dynamic_cast<TextureKnob*> (child))
        {
            knob->setImageOffset (offset.x, offset.y);
            if (hasAssets)
            {
                const auto image = imageFor (roleOf (assetEntry->second, "filmstrip"));
                if (image.isValid())
                    knob->setFilmstrip (image, filmstripFrames, image.getWidth(), image.getHeight() / filmstripFrames);
            }
        }
        else if (auto* button = dynamic_cast<GloamImageButton*> (child))
        {
            button->setHitRect (h.getX(), h.getY(), h.getWidth(), h.getHeight());
            if (hasAssets)
            {
                const auto& roles = assetEntry->second;
                const auto unset = imageFor (roleOf (roles, "unset"));
                const auto set = imageFor (roleOf (roles, "set"));
                const auto overName = roleOf (roles, "over");
                const auto over = getResourceRegistry().contains (overName) ? imageFor (overName) : unset;
                button->setImages (true, false, true,
                                   unset, 1.0f, juce::Colours::transparentBlack,
                                   over, 1.0f, juce::Colours::transparentBlack,
                                   set, 1.0f, juce::Colours::transparentBlack,
                                   0.0f);
            }
        }
        else if (auto* imageComponent = dynamic_cast<juce::ImageComponent*> (child))
        {
            if (hasAssets)
            {
                const auto fileName = roleOf (assetEntry->second, "image");
                if (getResourceRegistry().contains (fileName))
                    imageComponent->setImage (imageFor (fileName));
            }
        }

        if (child->getNumChildComponents() > 0)
            applyTo (child, false, key);
    }
}
