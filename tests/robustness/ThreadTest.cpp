// The host's two threads at once: an audio thread that processes block after
// block while the message thread, at the same time, does everything a host and
// a user do there. Built with ThreadSanitizer by tools/sanitizers.sh, where any
// data race fails the run; in the normal build it checks the output.

#include "HostSimulation.h"

#include "editor/PluginEditor.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

/** How long the two threads run side by side; LAMENTINE_THREAD_SECONDS overrides. */
double runSeconds()
{
    if (const char* text = std::getenv ("LAMENTINE_THREAD_SECONDS"))
        return std::atof (text);
    return 3.0;
}

/** The audio thread: blocks of noise, now and then in bypass, with a fresh
    prepareToPlay now and then, as a host changing its block size does
    between blocks. */
class AudioThread
{
public:
    explicit AudioThread (GLOAudioProcessor& p)
        : processor (p),
          thread ([this] { run(); })
    {}

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<long> blocks { 0 };
    std::atomic<long> badBlocks { 0 };

private:
    void run()
    {
        std::mt19937 random (99u);
        std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;

        while (running)
        {
            const long n = blocks.load();
            if (n % 300 == 299)
                processor.prepareToPlay (48000.0, 256 << (n / 300 % 3));

            const int length = (int) (random() % 1025u);
            buffer.setSize (2, length, false, false, true);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i, noise (random));

            if (n % 50 < 5)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);

            if (robustness::checkOutput (buffer, length) != robustness::Trouble::none)
                ++badBlocks;
            ++blocks;
        }
    }

    GLOAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

class ThreadTest : public ::testing::Test
{
protected:
    // The editor reads the preferences file under $HOME.
    TemporaryHome home { "lamentine-threads" };
};
} // namespace

TEST_F (ThreadTest, MessageThreadWorkDuringProcessingIsRaceFreeAndTheSoundFinite)
{
    auto processor = std::make_unique<GLOAudioProcessor>();
    ASSERT_TRUE (robustness::prepare (*processor, 2, 48000.0, 1024));

    // Two states to restore in turn: the defaults and everything on.
    juce::MemoryBlock defaults, loud;
    processor->getStateInformation (defaults);
    robustness::everythingOn (*processor);
    processor->getStateInformation (loud);

    std::mt19937 random (2024u);
    long actions = 0, editorsOpened = 0;
    const auto end = Clock::now() + std::chrono::duration<double> (runSeconds());

    {
        AudioThread audio (*processor);
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        while (Clock::now() < end)
        {
            switch (random() % 10)
            {
                case 0:
                case 1: robustness::automateOne (*processor, random); break;
                case 2:
                {
                    // A knob drag: a gesture around a run of changes.
                    auto* parameter = processor->getParameters()[(int) (random() % 16u)];
                    parameter->beginChangeGesture();
                    for (int i = 0; i < 8; ++i)
                        parameter->setValueNotifyingHost ((float) (random() % 1000u) / 999.0f);
                    parameter->endChangeGesture();
                    break;
                }
                case 3:
                {
                    const auto& state = random() % 2 == 0 ? defaults : loud;
                    processor->setStateInformation (state.getData(), (int) state.getSize());
                    break;
                }
                case 4:
                {
                    juce::MemoryBlock saved;
                    processor->getStateInformation (saved);
                    break;
                }
                case 5: processor->instanceStorage->resetToDefaultsRequested = true; break;
                case 6: processor->instanceStorage->randomizeRequested = true; break;
                case 7:
                    // The window opens or closes, as the host's editor calls do.
                    if (editor == nullptr)
                    {
                        editor.reset (processor->createEditorIfNeeded());
                        ++editorsOpened;
                    }
                    else
                    {
                        editor.reset();
                    }
                    break;
                case 8:
                    // The menu's requests, through the window when it is open.
                    if (auto* window = dynamic_cast<GLOAudioProcessorEditor*> (editor.get()))
                        window->handleMenuResult (random() % 2 == 0 ? GLOAudioProcessorEditor::resetItem
                                                                    : GLOAudioProcessorEditor::randomiseItem);
                    break;
                case 9:
                    // A factory preset, as a host's preset menu chooses it.
                    processor->setCurrentProgram ((int) (random() % (unsigned) processor->getNumPrograms()));
                    break;
                default: break;
            }
            ++actions;

            // Lets the editor's, the knobs' and the layout watcher's timers run.
            if (actions % 16 == 0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }

        editor.reset();
        audio.stop();
        std::printf ("%ld blocks on the audio thread against %ld message-thread actions, %ld editors opened\n",
                     audio.blocks.load(), actions, editorsOpened);

        EXPECT_EQ (audio.badBlocks.load(), 0) << "of " << audio.blocks.load() << " blocks";
        EXPECT_GT (audio.blocks.load(), 20);
    }

    EXPECT_GT (actions, 100);
    EXPECT_GT (editorsOpened, 2);

    // Whatever was still pending is served by the next block.
    processor->instanceStorage->randomizeRequested = true;
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);
    EXPECT_FALSE (processor->instanceStorage->randomizeRequested.load());
    EXPECT_FALSE (processor->instanceStorage->resetToDefaultsRequested.load());
}
