/*
 * Gives screen tests an in-memory picture source, small media records, desktop windows and OpenGL
 * contexts to draw with. A snapshot test fills the source, start() builds a view on it and shows
 * it in a window, and nextSnapshot() waits for the PNG files the view writes and loads one back.
 * Waits run the message loop, so windows and callbacks keep working meanwhile. The source's frame,
 * pool and text share one spin lock while the heard rows are separate atomics, so a reader can
 * meet a new row value beside an old frame.
 */
#include "ScreenRig.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Decoder.h"

#include <cstdlib>

namespace screentest
{
using namespace oska::glimmora;

void pump (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

bool haveDisplay()
{
    // An unset variable gives the empty default and so counts as no display.
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

FakeSource::FakeSource()
{
    for (int r = 0; r < (int) rows.size(); ++r)
        rows[(size_t) r].store (getParamSpec (r).def);
}

void FakeSource::copyFrame (Frame& out) const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    out = frame;
}

float FakeSource::heard (int row) const noexcept
{
    // A row outside the table reads the nearest end: -1 gives row 0 and 400 gives row 316.
    return rows[(size_t) juce::jlimit (0, (int) rows.size() - 1, row)].load();
}

std::shared_ptr<const Media> FakeSource::media (int slot) const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    if (slot < 0 || slot >= (int) pool.size())
        return {};
    // The copied pointer keeps the media alive after the lock is gone, even when setMedia()
    // replaces the pool.
    return pool[(size_t) slot];
}

int FakeSource::poolSize() const noexcept
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return (int) pool.size();
}

juce::String FakeSource::poolWhy() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return why;
}

void FakeSource::setFrame (const Frame& f)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    frame = f;
}

Frame FakeSource::getFrame() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return frame;
}

void FakeSource::setHeard (int row, float value)
{
    // Unlike in heard(), the row is not clamped, so it must lie within 0 to 316.
    rows[(size_t) row].store (value);
}

void FakeSource::setMedia (std::vector<std::shared_ptr<const Media>> media)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    pool = std::move (media);
}

void FakeSource::setWhy (const juce::String& text)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    why = text;
}

Frame playingFrame (int clip)
{
    Frame f;
    f.clip = clip;
    f.playing = true;
    f.stamp = juce::Time::getMillisecondCounterHiRes();
    return f;
}

std::shared_ptr<const Media> pictureMedia (const juce::Image& picture, const juce::String& name)
{
    auto m = std::make_shared<Media>();
    m->kind = Media::kindPicture;
    m->name = name;
    m->picture = picture;
    m->width = picture.getWidth();
    m->height = picture.getHeight();
    return m;
}

std::shared_ptr<const Media> videoMedia (const std::vector<juce::Image>& frames, double fps, const juce::String& name)
{
    auto m = std::make_shared<Media>();
    m->kind = Media::kindVideo;
    m->name = name;
    m->fps = fps;
    for (const auto& image : frames)
    {
        // JPEG is lossy, so decoded frames can differ slightly from the images passed in.
        juce::MemoryBlock block;
        media::encodeJpeg (image, 0.9f, block);
        m->frames.push_back (std::move (block));
    }
    // 30 frames at 15 fps give 2 seconds; a rate of 0 or less gives 0 instead of a division by it.
    m->seconds = fps > 0.0 ? (double) frames.size() / fps : 0.0;
    if (! frames.empty())
    {
        m->width = frames[0].getWidth();
        m->height = frames[0].getHeight();
    }
    return m;
}

std::shared_ptr<const Media> generatorMedia (const juce::String& name)
{
    auto m = std::make_shared<Media>();
    m->kind = Media::kindGenerator;
    m->name = name;
    return m;
}

juce::Image flatPicture (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image markedPicture (int width, int height, juce::Colour colour, juce::Colour corner)
{
    auto image = flatPicture (width, height, colour);
    // Whole-number quarters of each side: 64 x 36 gets a 16 x 9 mark, and a side under 4 pixels
    // gets none.
    image.clear ({ 0, 0, width / 4, height / 4 }, corner);
    return image;
}

// The component itself becomes the desktop window. It is not owned and must outlive this object.
Window::Window (juce::Component& c, int width, int height) : content (c)
{
    content.setBounds (20, 20, width, height);
    content.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
    content.setVisible (true);
}

Window::~Window()
{
    content.removeFromDesktop();
}

GlRig::GlRig()
{
    window = std::make_unique<Window> (component, 320, 180);
    // The renderer and both switches are set before attachTo(), which starts the rendering they
    // apply to.
    context.setRenderer (this);
    context.setComponentPaintingEnabled (false);
    context.setContinuousRepainting (false);
    context.attachTo (component);
    // created is set on the render thread. After a timeout it stays false, which isRunning() then
    // reports.
    pumpUntil ([this] { return created.load(); }, ::oska::testing::kPatienceMs);
}

GlRig::~GlRig()
{
    // Detaching first ends the rendering while the component still has its native window.
    context.detach();
    window = nullptr;
}

bool GlRig::run (std::function<void (juce::OpenGLContext&)> fn, int milliseconds)
{
    // Shared with the queued job, which may still run and store its result after this call has
    // timed out and returned.
    auto done = std::make_shared<std::atomic<bool>> (false);
    context.executeOnGLThread ([fn, done] (juce::OpenGLContext& c)
    {
        fn (c);
        // Stored after fn returns, so a caller that sees true also sees what fn wrote. A failed
        // ASSERT inside fn only leaves fn, and this still becomes true.
        done->store (true);
    }, false);
    return pumpUntil ([done] { return done->load(); }, milliseconds);
}

juce::File freshFolder (const juce::String& name)
{
    // Inside the run's own home folder: private to this test process and removed with it.
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("screen-" + name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

std::array<float, 3> meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getFloatRed();
            g += c.getFloatGreen();
            b += c.getFloatBlue();
            ++n;
        }
    // An area with no pixel inside the image gives black instead of a division by zero.
    n = std::max (n, 1);
    return { (float) (r / n), (float) (g / n), (float) (b / n) };
}
void SnapshotViewTest::SetUp()
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    base = freshFolder (::testing::UnitTest::GetInstance()->current_test_info()->name());
    launch.snapshotEveryMs = 20;
    for (int r : { rows::distort, rows::beam, rows::afterglow, rows::paperOn, rows::color, rows::mutate, rows::drift, rows::grain })
        source.setHeard (r, 0.0f);
}

void SnapshotViewTest::TearDown()
{
    // The window refers to the view and takes it off the desktop when destroyed, so it has to go
    // first.
    window = nullptr;
    view = nullptr;
}

void SnapshotViewTest::start (bool page)
{
    window = nullptr;
    view = nullptr;
    folder = folderPerView ? base.getChildFile ("view" + juce::String (++views)) : base;
    folder.createDirectory();
    launch.snapshotFolder = folder.getFullPathName();
    pictures = 0;
    view = std::make_unique<ScreenView> (source, page, launch);
    if (beforeShowing)
        beforeShowing (*view);
    window = std::make_unique<Window> (*view, 640, 360);
    ASSERT_TRUE (pumpUntil ([this] { return view->framesRendered() > 2; }, oska::testing::kPatienceMs)) << "the view does not render";
    ASSERT_TRUE (view->isReady()) << view->getBuildLog();
}

void SnapshotViewTest::settle (int frames)
{
    // Counted from the frames rendered so far, so earlier frames do not satisfy the wait.
    const int target = view->framesRendered() + frames;
    ASSERT_TRUE (pumpUntil ([&] { return view->framesRendered() >= target; }, oska::testing::kPatienceMs));
}

juce::Image SnapshotViewTest::nextSnapshot (const juce::String& keepAs)
{
    if (picturesPerView > 0 && ++pictures > picturesPerView)
        start();
    settle();
    const int first = countSnapshots();
    pumpUntil ([&] { return countSnapshots() >= first + 2; }, oska::testing::kPatienceMs);
    // With 5 files before the wait and 7 after it, n is 5: page_005.png, the first of the two new
    // ones when numbers start at 000. The newest is passed over, as it may still be being written.
    const int n = countSnapshots() - 2;
    // n reaches 58 when there are 60 files, the view's limit, after which a wait for two more
    // cannot succeed.
    EXPECT_LT (n, 58) << "the view has taken all its snapshots";
    const auto file = folder.getChildFile ("page_" + juce::String (n).paddedLeft ('0', 3) + ".png");
    const auto keep = juce::SystemStats::getEnvironmentVariable ("OSKA_PICTURES", {});
    if (keep.isNotEmpty() && keepAs.isNotEmpty())
    {
        juce::File (keep).createDirectory();
        file.copyFileTo (juce::File (keep).getChildFile (keepAs + ".png"));
    }
    return juce::ImageFileFormat::loadFrom (file);
}

int SnapshotViewTest::countSnapshots() const
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, "page_*.png");
}
}
