#pragma once

#include "glimmora/media/TapBackend.h"

#include <map>
#include <vector>

// A sound server the test scripts: whether it answers, its streams and applications,
// what opening a stream gives, and the callbacks the tap handed it, so a test can feed
// sound or make it go away.
namespace taprig
{
namespace media = oska::glimmora::media;

struct FakeBackend final : media::TapBackend
{
    bool server = true;
    std::vector<media::TapProcess> procs;
    std::vector<media::TapApplication> apps;
    std::map<int, juce::String> paths;
    media::TapFailure failure = media::TapFailure::none;
    double heardRate = 44100;
    Input input;
    Lost lost;
    std::vector<std::uint32_t> opened;
    int closes = 0;

    bool available() override { return server; }
    int ownPid() override { return 4242; }
    std::vector<media::TapProcess> processes() override { return procs; }
    std::vector<media::TapApplication> applications() override { return apps; }
    juce::String executablePath (int pid) override { return paths.count (pid) ? paths[pid] : juce::String(); }
    media::TapFailure open (const std::vector<std::uint32_t>& objects, Input in, Lost gone, double& rate) override
    {
        if (failure != media::TapFailure::none)
            return failure;
        opened = objects;
        input = std::move (in);
        lost = std::move (gone);
        rate = heardRate;
        return failure;
    }
    void close() override
    {
        closes++;
        input = nullptr;
        lost = nullptr;
    }
};
}
