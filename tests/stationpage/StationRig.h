#pragma once

// A STATION page on a real, prepared processor (48 kHz) whose port output records what
// a subscriber would get, shown in a stand-in window; the test's thread plays the
// audio thread by running blocks between gestures.
#include "common/PeerHost.h"

#include "common/ProcessorFixture.h"
#include "editor/look/CandyLook.h"
#include "editor/station/StationTab.h"
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

namespace murmel::test
{

struct PortLog
{
    std::mutex lock;
    std::vector<EmittedEvent> messages;

    std::vector<EmittedEvent> copy()
    {
        std::lock_guard<std::mutex> guard (lock);
        return messages;
    }
};

class LoggingPort final : public PortOutput
{
public:
    explicit LoggingPort (std::shared_ptr<PortLog> l) : log (std::move (l)) {}
    void sendNow (uint8_t status, uint8_t data1, uint8_t data2) override
    {
        std::lock_guard<std::mutex> guard (log->lock);
        log->messages.push_back ({ 0, status, data1, data2 });
    }

private:
    std::shared_ptr<PortLog> log;
};

/** Runs the message loop until the condition holds; false if it never does. */
inline bool pumpUntil (const std::function<bool()>& condition, int limitMs = 5000)
{
    for (int waited = 0; waited < limitMs && ! condition(); waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** The notes a list of MIDI messages leaves sounding, by channel and note; every
    note-on is matched by the first later note-off on its channel. */
inline std::map<std::pair<int, int>, int> notesLeftOn (const std::vector<EmittedEvent>& events)
{
    std::map<std::pair<int, int>, int> on;
    for (auto& e : events)
    {
        const auto kind = e.status & 0xF0;
        const auto key = std::make_pair (e.status & 0x0F, (int) e.data1);
        if (kind == 0x90 && e.data2 > 0)
            ++on[key];
        else if ((kind == 0x80 || kind == 0x90) && on[key] > 0)
            --on[key];
    }
    for (auto it = on.begin(); it != on.end();)
        it = it->second == 0 ? on.erase (it) : std::next (it);
    return on;
}

inline int noteOns (const std::vector<EmittedEvent>& events)
{
    int n = 0;
    for (auto& e : events)
        n += (e.status & 0xF0) == 0x90 && e.data2 > 0;
    return n;
}

class StationRig
{
public:
    StationRig()
    {
        processor = makeStandaloneProcessor();
        processor->portOutputFactory = [log = port] { return std::unique_ptr<PortOutput> (new LoggingPort (log)); };
        processor->prepareToPlay (48000.0, 256);
        setParameter (*processor, "ccEnv", 0.0f);
        pumpUntil ([this] { return processor->portOpen.load(); });
        processor->takeRecording = true;

        page = std::make_unique<StationTab> (*processor);
        page->setLookAndFeel (&look());
        page->setBounds (0, 0, 1000, 646);
        host = std::make_unique<PeerHost> (*page, 1000, 646);
    }

    ~StationRig()
    {
        host = nullptr;
        if (page != nullptr)
            page->setLookAndFeel (nullptr);
        page = nullptr;
    }

    /** Runs n blocks of silence and keeps what they sent out of the block's MIDI. */
    void blocks (int n = 2)
    {
        juce::AudioBuffer<float> audio (2, 256);
        for (int i = 0; i < n; ++i)
        {
            audio.clear();
            auto midi = reservedMidiBuffer();
            processor->processBlock (audio, midi);
            for (auto& e : eventsOf (midi))
                blockOut.push_back (e);
        }
    }

    /** What left through the take outlet so far. */
    std::vector<EmittedEvent> taken()
    {
        std::vector<RecEvent> recorded;
        processor->drainRecording (recorded);
        for (auto& r : recorded)
            takeOut.push_back ({ 0, r.status, r.data1, r.data2 });
        return takeOut;
    }

    /** What reached the port, once it has caught up with the block outlet. */
    std::vector<EmittedEvent> ported()
    {
        pumpUntil ([this] { return port->copy().size() >= blockOut.size(); });
        return port->copy();
    }

    juce::Point<int> centreOf (juce::Component& c) { return host->getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    void destroyPage()
    {
        host = nullptr;
        page->setLookAndFeel (nullptr);
        page = nullptr;
    }

    std::shared_ptr<PortLog> port = std::make_shared<PortLog>();
    std::unique_ptr<Processor> processor;
    std::unique_ptr<StationTab> page;
    std::unique_ptr<PeerHost> host;
    std::vector<EmittedEvent> blockOut, takeOut;
};

} // namespace murmel::test
