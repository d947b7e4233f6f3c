#include "glimmora/look/PaintCache.h"

#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace oska::glimmora
{
namespace
{
// The software renderer keeps its transform to itself. A pointer to its protected
// state member, taken through a class derived from it, reads it without touching
// anything else.
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    using State = juce::RenderingHelpers::SoftwareRendererSavedState;

    static State* stateOf (juce::LowLevelGraphicsContext& context)
    {
        auto* software = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        if (software == nullptr)
            return nullptr;

        auto stack = &SoftwareRendererAccess::stack;
        auto* state = (software->*stack).operator->();
        if (state == nullptr || state->clip == nullptr)
            return nullptr;
        return state;
    }
};

using RectangleClip = juce::RenderingHelpers::ClipRegions<SoftwareRendererAccess::State>::RectangleListRegion;

template <typename DestPixel>
void blendRow (DestPixel* dest, const juce::PixelARGB* src, int width, int destStride)
{
    for (int i = 0; i < width; ++i, dest = juce::addBytesToPointer (dest, destStride))
    {
        // Blending an opaque pixel gives the pixel itself, an empty one changes nothing.
        const auto& pixel = src[i];
        if (pixel.getAlpha() == 0xFF)
            dest->set (pixel);
        else if (pixel.getNativeARGB() != 0)
            dest->blend (pixel);
    }
}

// Lays a picture onto whole device pixels under a clip of rectangles with the
// framework's own blend, giving what its image fill gives, but copying the opaque
// pixels and leaving out the empty ones, which are most of a picture of the look.
// Any other clip is left to the framework: false.
bool blitOnto (SoftwareRendererAccess::State& state, const juce::Image& picture, int x0, int y0)
{
    const auto* rectangles = dynamic_cast<const RectangleClip*> (state.clip.get());
    auto& device = state.image;
    if (rectangles == nullptr || ! device.isValid() || picture.getFormat() != juce::Image::ARGB
        || (device.getFormat() != juce::Image::ARGB && device.getFormat() != juce::Image::RGB))
        return false;

    const juce::Rectangle<int> placed (x0, y0, picture.getWidth(), picture.getHeight());
    const auto area = placed.getIntersection (device.getBounds());
    if (area.isEmpty())
        return true;

    const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
    for (const auto& rectangle : rectangles->clip)
    {
        const auto part = rectangle.getIntersection (area);
        if (part.isEmpty())
            continue;

        juce::Image::BitmapData to (device, part.getX(), part.getY(), part.getWidth(), part.getHeight(),
                                    juce::Image::BitmapData::readWrite);
        for (int y = 0; y < part.getHeight(); ++y)
        {
            const auto* src = reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (part.getX() - x0,
                                                                                           part.getY() - y0 + y));
            auto* line = to.getLinePointer (y);
            if (to.pixelFormat == juce::Image::ARGB)
                blendRow (reinterpret_cast<juce::PixelARGB*> (line), src, part.getWidth(), to.pixelStride);
            else
                blendRow (reinterpret_cast<juce::PixelRGB*> (line), src, part.getWidth(), to.pixelStride);
        }
    }
    return true;
}

// A window onto an image as though it sat at a place of a larger device. Painting
// through it uses the destination's own device coordinates, so every path is flattened
// and rasterised from the very numbers the direct painting would use; the clip keeps
// every write inside the window.
class DevicePlace : public juce::ImagePixelData
{
public:
    DevicePlace (const juce::Image& target, juce::Point<int> at)
        : juce::ImagePixelData (juce::Image::ARGB, at.x + target.getWidth(), at.y + target.getHeight()),
          image (target), origin (at)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        const juce::Rectangle<int> window (origin.x, origin.y, image.getWidth(), image.getHeight());
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this), juce::Point<int>(),
                                                                          juce::RectangleList<int> (window));
    }

    juce::ImagePixelData::Ptr clone() override { return new DevicePlace (image.createCopy(), origin); }
    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& data, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // The renderer asks for the whole device and reaches only the window's pixels.
        const juce::Image::BitmapData inner (image, mode);
        data.pixelFormat = inner.pixelFormat;
        data.lineStride = inner.lineStride;
        data.pixelStride = inner.pixelStride;
        data.data = inner.data + (std::ptrdiff_t) (y - origin.y) * inner.lineStride
                  + (std::ptrdiff_t) (x - origin.x) * inner.pixelStride;
        data.size = inner.size;
    }

private:
    juce::Image image;
    juce::Point<int> origin;
};

// Deleted with the framework's other caches when it shuts down: the pictures it holds
// must go before the leak checks of the framework's images run at the exit.
struct Store : private juce::DeletedAtShutdown
{
    ~Store() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON (Store, false)

    struct Entry
    {
        juce::Image image;
        std::list<std::string>::iterator place;
    };

    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> order;  // most recently used first
    size_t bytes = 0;
    bool enabled = true;

    static size_t sizeOf (const juce::Image& image)
    {
        return (size_t) image.getWidth() * (size_t) image.getHeight() * 4u;
    }

    const juce::Image* find (const std::string& key)
    {
        const auto found = entries.find (key);
        if (found == entries.end())
            return nullptr;
        order.splice (order.begin(), order, found->second.place);
        return &found->second.image;
    }

    const juce::Image& add (const std::string& key, juce::Image image)
    {
        const size_t size = sizeOf (image);
        while (! order.empty() && bytes + size > PaintCache::kBudget)
        {
            const auto last = entries.find (order.back());
            bytes -= sizeOf (last->second.image);
            entries.erase (last);
            order.pop_back();
        }

        order.push_front (key);
        bytes += size;
        auto& entry = entries[key];
        entry.image = std::move (image);
        entry.place = order.begin();
        return entry.image;
    }

    void clear()
    {
        entries.clear();
        order.clear();
        bytes = 0;
    }
};

JUCE_IMPLEMENT_SINGLETON (Store)

Store& store()
{
    return *Store::getInstance();
}
}

PaintKey& PaintKey::add (const juce::String& s)
{
    const auto* utf8 = s.toRawUTF8();
    const auto length = (int) std::strlen (utf8);
    add (length);
    return raw (utf8, (size_t) length);
}

PaintKey& PaintKey::raw (const void* data, size_t size)
{
    bytes.append (static_cast<const char*> (data), size);
    return *this;
}

bool PaintCache::placementOf (juce::Graphics& g, Placement& placement)
{
    const auto* state = SoftwareRendererAccess::stateOf (g.getInternalContext());
    if (state == nullptr)
        return false;
    const auto* transform = &state->transform;

    if (transform->isOnlyTranslated)
    {
        placement.scale = 1.0f;
        placement.origin = transform->offset.toFloat();
        return true;
    }

    const auto& t = transform->complexTransform;
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || t.mat00 != t.mat11 || ! (t.mat00 > 0.0f) || ! std::isfinite (t.mat00)
        || ! std::isfinite (t.mat02) || ! std::isfinite (t.mat12))
        return false;

    placement.scale = t.mat00;
    placement.origin = { t.mat02, t.mat12 };
    return true;
}

void PaintCache::draw (juce::Graphics& g, juce::Rectangle<float> area, const PaintKey& key,
                       const std::function<void (juce::Graphics&)>& paint)
{
    auto& s = store();
    Placement placement;
    if (! s.enabled || area.isEmpty() || ! juce::MessageManager::existsAndIsCurrentThread()
        || ! placementOf (g, placement))
    {
        paint (g);
        return;
    }

    // The image starts on a whole device pixel one short of the area (no pixel above or
    // left of the device is ever seen); painted through a window at that place, the
    // layer's pixels are made from the same device numbers as the direct painting's.
    const float scale = placement.scale;
    const auto topLeft = area.getTopLeft() * scale + placement.origin;
    const auto bottomRight = area.getBottomRight() * scale + placement.origin;
    const float x0 = std::max (0.0f, std::floor (topLeft.x) - 1.0f), y0 = std::max (0.0f, std::floor (topLeft.y) - 1.0f);
    const float width = std::ceil (bottomRight.x) + 1.0f - x0, height = std::ceil (bottomRight.y) + 1.0f - y0;
    if (! (width > 0.0f && height > 0.0f && x0 + width < 65536.0f && y0 + height < 65536.0f)
        || (double) width * (double) height * 4.0 > (double) (kBudget / 4))
    {
        paint (g);
        return;
    }

    PaintKey full (key);
    full.add (area).add (scale).add (placement.origin.x).add (placement.origin.y);

    const juce::Image* image = s.find (full.text());
    if (image == nullptr)
    {
        juce::Image made (juce::Image::ARGB, (int) width, (int) height, true, juce::SoftwareImageType());
        {
            juce::Image device (new DevicePlace (made, { (int) x0, (int) y0 }));
            juce::Graphics layer (device);
            layer.addTransform (juce::AffineTransform (scale, 0.0f, placement.origin.x, 0.0f, scale, placement.origin.y));
            paint (layer);
        }
        image = &s.add (full.text(), std::move (made));
    }

    // One copy of whole pixels: the image lands exactly on the device grid.
    if (auto* state = SoftwareRendererAccess::stateOf (g.getInternalContext()))
        if (blitOnto (*state, *image, (int) x0, (int) y0))
            return;

    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (*image, juce::AffineTransform::translation (x0 - placement.origin.x, y0 - placement.origin.y)
                                        .scaled (1.0f / scale));
}

void PaintCache::clear()
{
    store().clear();
}

void PaintCache::setEnabled (bool enabled)
{
    store().enabled = enabled;
    if (! enabled)
        store().clear();
}

bool PaintCache::isEnabled()
{
    return store().enabled;
}

int PaintCache::entries()
{
    return (int) store().entries.size();
}

size_t PaintCache::bytes()
{
    return store().bytes;
}
}
