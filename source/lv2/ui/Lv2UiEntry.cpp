// The LV2 UI entry point: the descriptor hosts load, forwarding to Lv2Ui.

#include "lv2/FeatureData.h"
#include "lv2/PortLayout.h"
#include "lv2/ui/Lv2Ui.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

namespace
{

/** The URIDs of the one option the window reads, ui:scaleFactor, and of the
    type it must come in; zero when the host maps no URIs. */
struct ScaleOption
{
    LV2_URID key = 0, floatType = 0;

    explicit ScaleOption (const LV2_URID_Map* map)
    {
        if (map != nullptr && map->map != nullptr)
        {
            key = map->map (map->handle, LV2_UI__scaleFactor);
            floatType = map->map (map->handle, LV2_ATOM__Float);
        }
    }

    /** The display scale among the options, if the host gives a usable one. */
    bool find (const LV2_Options_Option* options, float& scale) const
    {
        for (auto* o = options; key != 0 && o != nullptr && o->key != 0; ++o)
            if (o->key == key && o->type == floatType && o->size == sizeof (float) && o->value != nullptr)
            {
                const float value = *static_cast<const float*> (o->value);
                if (std::isfinite (value) && value > 0.0f)
                {
                    scale = value;
                    return true;
                }
            }
        return false;
    }
};

/** The URIDs the options interface needs later, per window. */
struct UiHandle
{
    Lv2Ui* ui;
    ScaleOption scaleOption;
};

LV2UI_Handle instantiate (const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                          LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    const bool stereo = pluginUri != nullptr && std::strcmp (pluginUri, lv2_identity::pluginUri) == 0;
    const bool monoToStereo = pluginUri != nullptr && std::strcmp (pluginUri, lv2_identity::monoToStereoPluginUri) == 0;
    if (! (stereo || monoToStereo) || widget == nullptr)
        return nullptr;

    const ScaleOption scaleOption (static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map)));
    Lv2Ui::HostFeatures host;
    host.parent = const_cast<void*> (featureData (features, LV2_UI__parent));
    host.resize = static_cast<const LV2UI_Resize*> (featureData (features, LV2_UI__resize));
    scaleOption.find (static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options)),
                      host.displayScale);
    host.ports = { write, controller, static_cast<const LV2UI_Touch*> (featureData (features, LV2_UI__touch)),
                   monoToStereo ? monoToStereoPorts : stereoPorts };

    auto* handle = new UiHandle { new Lv2Ui (host), scaleOption };
    *widget = handle->ui->widget();
    return handle;
}

UiHandle* handleOf (LV2UI_Handle handle) { return static_cast<UiHandle*> (handle); }

void cleanup (LV2UI_Handle handle)
{
    delete handleOf (handle)->ui;
    delete handleOf (handle);
}

void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    handleOf (handle)->ui->portEvent (port, bufferSize, format, buffer);
}

int idle (LV2UI_Handle handle) { return handleOf (handle)->ui->idle(); }

// Options the host changes while the window is open: the display scale.
uint32_t getOptions (LV2_Handle, LV2_Options_Option*) { return LV2_OPTIONS_ERR_UNKNOWN; }

uint32_t setOptions (LV2_Handle handle, const LV2_Options_Option* options)
{
    auto* ui = static_cast<UiHandle*> (handle);
    float scale = 1.0f;
    if (! ui->scaleOption.find (options, scale))
        return LV2_OPTIONS_ERR_BAD_KEY;
    ui->ui->setDisplayScale (scale);
    return LV2_OPTIONS_SUCCESS;
}

// A size the host asks of the window (its own resizing), in its pixels.
int hostResize (LV2UI_Feature_Handle handle, int width, int height)
{
    handleOf (handle)->ui->hostResized (width, height);
    return 0;
}

const void* extensionData (const char* uri)
{
    static const LV2UI_Idle_Interface idleInterface { idle };
    static const LV2_Options_Interface optionsInterface { getOptions, setOptions };
    static const LV2UI_Resize resizeInterface { nullptr, hostResize };
    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &idleInterface;
    if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
        return &optionsInterface;
    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &resizeInterface;
    return nullptr;
}

const LV2UI_Descriptor descriptor { lv2_identity::uiUri, instantiate, cleanup, portEvent, extensionData };
} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
