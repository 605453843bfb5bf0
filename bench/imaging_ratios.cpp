// The stages of the frame pipeline on one thread, against OpenCV and memcpy.
#include <algorithm>
#include <cstring>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <stdexcept>

#include "core/cir_buf.h"
#include "core/imaging/frame_pipeline.h"
#include "ratios.h"

namespace oru::bench {
namespace {

constexpr int kWidth = 4656;
constexpr int kHeight = 3520;
constexpr size_t kPixels = size_t{kWidth} * kHeight;
constexpr int kHotPixels = 1000;
constexpr SensorWindow kWholeSensor{.wireWidth = kWidth, .wireHeight = kHeight, .offsets{}};

// The seed is `levels` itself, so each run of the program works on the same data. Values go from 0
// to levels - 1: 256 covers the whole byte, 24 gives 0 to 23.
std::vector<uint8_t> Noise(size_t bytes, unsigned levels) {
    std::mt19937 random(levels);
    std::vector<uint8_t> noise(bytes);
    std::ranges::generate(noise, [&] { return random() % levels; });
    return noise;
}

// One bit stands for one pixel. The 2,048,640 bytes hold 1000 strides of 2048 bytes, and one byte
// in each stride gets one bit, so exactly kHotPixels different pixels are marked. The highest
// index possible is 999 * 2048 + 2047 = 2,047,999, still inside the bitmap. The default seed gives
// the same map at each call.
std::vector<uint8_t> HotPixelBitmap() {
    std::mt19937 random;
    std::vector<uint8_t> bitmap(kPixels / 8);
    const size_t spacing = bitmap.size() / kHotPixels;
    for (size_t i = 0; i < kHotPixels; ++i) {
        bitmap[i * spacing + random() % spacing] = 1 << random() % 8;
    }
    return bitmap;
}

// The buffers that the work and its yardstick share, so that both find the same in the caches.
struct Scene {
    // Two bytes per pixel, enough for either sample size. It must stay declared before `frame`,
    // which is initialised as a copy of it.
    std::vector<uint8_t> original = Noise(2 * kPixels, 256);
    std::vector<uint8_t> dark = Noise(kPixels, 24);
    std::vector<uint8_t> frame = original;
    std::vector<uint8_t> image = std::vector<uint8_t>(3 * kPixels);
    FramePipeline pipeline;
    CirBuf ring{2 * kPixels};
};

// The ratios for one sample size.
class Stages {
public:
    // The actions below capture *this by value, which copies a pointer and a flag. They therefore
    // outlive the Stages object, but not the Scene.
    Stages(Scene& shared, bool sixteenBits) : scene(&shared), is16(sixteenBits) {}

    Ratio Debayer(DebayerMode mode) const {
        const bool bgr = mode == DebayerMode::kBGR;
        return Make(
            bgr ? "debayer to B, G, R" : "debayer to luminance",
            bgr ? "OpenCV Bayer to BGR" : "OpenCV Bayer to grey", bgr ? 0.9 : 2.0,
            [*this, mode] {
                scene->pipeline.imgProc.Debayer(Frame(), scene->image, kWidth, kHeight, mode, false,
                                                false);
            },
            [*this, bgr] {
                // The header already has the size and type that cvtColor produces, so OpenCV
                // writes into the shared buffer instead of allocating one.
                cv::Mat image(kHeight, kWidth, bgr ? CV_8UC3 : CV_8UC1, scene->image.data());
                cv::cvtColor(FrameMat(), image,
                             bgr ? cv::COLOR_BayerBG2BGR : cv::COLOR_BayerBG2GRAY);
            });
    }

    Ratio Flip(const std::string& name, bool vflip, bool hflip) const {
        return AgainstCopy(name, 2.0, [*this, vflip, hflip] {
            ImageProc::Flip(Frame(), kWidth, kHeight, is16, vflip, hflip);
        });
    }

    Ratio Gamma() const {
        // A std::function must be copyable; through the shared pointer all its copies use one
        // table, built here outside the timed part.
        auto gamma = std::make_shared<GammaTables>();
        gamma->Build(70);
        return Make(
            "gamma", "OpenCV LUT", 1.0, [*this, gamma] { gamma->Apply(Frame(), is16); },
            [*this] {
                cv::LUT(FrameMat(), cv::Mat(1, 256, CV_8UC1, scene->original.data()), FrameMat());
            });
    }

    Ratio Dark() const {
        auto dark = std::make_shared<DarkFrame>();
        dark->Load(scene->dark, kWidth, kWholeSensor);
        return Make(
            "dark subtraction", "OpenCV saturating subtract", 1.2,
            [*this, dark] { dark->SubtractDark(Frame(), Geometry()); },
            [*this] {
                // Without an explicit output type OpenCV wants both operands of one type, so this
                // stage is measured at 8 bits only.
                cv::subtract(FrameMat(), cv::Mat(kHeight, kWidth, CV_8UC1, scene->dark.data()),
                             FrameMat());
            });
    }

    Ratio Bin2(const std::string& name, decltype(&ImageProc::BinMono) bin) const {
        return Make(
            name, "OpenCV area resize", 1.5,
            [*this, bin] { bin(Frame(), kWidth / 2, kHeight / 2, 2, is16); },
            [*this] {
                // At half the size, 2328 x 1760, area interpolation averages each 2 x 2 block.
                // `half` matches the result in size and type, so the pixels land in the shared
                // image.
                cv::Mat half(kHeight / 2, kWidth / 2, FrameMat().type(), scene->image.data());
                cv::resize(FrameMat(), half, half.size(), 0, 0, cv::INTER_AREA);
            });
    }

    Ratio RawFrame() const {
        return AgainstCopy("raw frame to the caller", 4.0, [*this] {
            const OutputOptions options{.useHotPixelMap = true};
            const std::span<uint8_t> image = std::span(scene->image).first(Frame().size());
            // The frame goes through the ring into the caller's buffer and is then processed in
            // place there. ReadBuff runs only if CanWorkIn accepts that buffer; if either refuses,
            // the run throws rather than time a different path.
            scene->ring.InsertBuff(Frame(), kFpgaMarks);
            if (!scene->pipeline.CanWorkIn(image, Geometry(), options) ||
                !scene->ring.ReadBuff(image, scene->ring.CurrentEpoch().number, 10'000)) {
                throw std::runtime_error("the frame did not take the road that GetImage gives it");
            }
            scene->pipeline.Process(image, Geometry(), options, image);
        });
    }

    // The largest window that can still move.
    Ratio MoveRegion() const {
        // It has a map of its own, because the one in the shared pipeline must stay adjusted to
        // the whole sensor for RawFrame.
        auto map = std::make_shared<HotPixelMap>();
        map->Load(HotPixelBitmap(), kWidth, kHeight);
        SensorWindow window{.wireWidth = kWidth - 8, .wireHeight = kHeight - 2, .offsets{}};
        return AgainstCopy("moving the region", 10.0, [map, window]() mutable {
            // The start flips between two columns, such as 0 and 4, so each run really moves the
            // window. With a width of 4648 it ends at column 4652 at most, within the 4656. The
            // lambda is mutable to remember the position between runs.
            window.startX = 4 - window.startX;
            map->AdjustHPCTable(window);
        });
    }

private:
    using Action = std::function<void()>;

    FrameGeometry Geometry() const {
        return {.width = kWidth,
                .height = kHeight,
                .layout = is16 ? SampleLayout::kLittleEndian16 : SampleLayout::k8Bit,
                .format = is16 ? FMT_16BIT : FMT_8BIT};
    }
    // At 8 bits this is only the front half of the buffer.
    std::span<uint8_t> Frame() const { return {scene->frame.data(), Geometry().FrameBytes()}; }
    cv::Mat FrameMat() const {
        return {kHeight, kWidth, is16 ? CV_16UC1 : CV_8UC1, Frame().data()};
    }

    // A fresh frame with its markers, as if a transfer had just completed.
    void Receive() const {
        const std::span<uint8_t> frame = Frame();
        const uint16_t head[] = {FRAME_HEAD_MARK, 1};
        const uint16_t tail[] = {1, FRAME_TAIL_MARK};
        // Stages that work in place have spoilt the last frame, so it is copied afresh. The
        // markers must follow the copy, which would overwrite them: they take the first and the
        // last four bytes.
        std::memcpy(frame.data(), scene->original.data(), frame.size());
        std::memcpy(frame.data(), head, sizeof head);
        std::memcpy(frame.last(sizeof tail).data(), tail, sizeof tail);
        scene->ring.SetGeometry(Geometry());
    }

    Ratio Make(const std::string& name, const std::string& yardstickName, double limit,
               const Action& work, const Action& yardstick) const {
        // The suffix keeps the two sample sizes apart, since MeasureRatios finds its results by
        // name.
        return {name + (is16 ? ", 16 bits" : ", 8 bits"),
                yardstickName,
                limit,
                [*this] { Receive(); },
                work,
                yardstick};
    }

    Ratio AgainstCopy(const std::string& name, double limit, const Action& work) const {
        return Make(name, "memcpy", limit, work,
                    [*this] { std::memcpy(scene->image.data(), Frame().data(), Frame().size()); });
    }

    Scene* scene;
    bool is16;
};

}  // namespace

std::vector<Ratio> ImagingRatios() {
    // Zero turns off OpenCV's own threading, so that both sides compute on one thread.
    cv::setNumThreads(0);
    // Static, because the returned actions keep pointers to it and run after this function has
    // returned.
    static Scene scene;
    scene.pipeline.iBitDepth = 12;
    scene.pipeline.hotPixels.Load(HotPixelBitmap(), kWidth, kHeight);
    scene.pipeline.hotPixels.AdjustHPCTable(kWholeSensor);

    const Stages bytes(scene, false);
    std::vector<Ratio> ratios{bytes.Debayer(DebayerMode::kBGR),
                              bytes.Debayer(DebayerMode::kLuminance), bytes.Gamma(), bytes.Dark(),
                              bytes.MoveRegion()};
    for (const Stages& stages : {bytes, Stages(scene, true)}) {
        ratios.push_back(stages.Flip("flip left-right", false, true));
        ratios.push_back(stages.Flip("flip top-bottom", true, false));
        ratios.push_back(stages.Flip("flip both ways", true, true));
        ratios.push_back(stages.Bin2("bin 2 mono", ImageProc::BinMono));
        ratios.push_back(stages.Bin2("bin 2 colour", ImageProc::BinColor));
        ratios.push_back(stages.RawFrame());
    }
    return ratios;
}

}  // namespace oru::bench
