/*
 * Checks recorded audio, the video bridge and two scheme lists kept as text in the key-value
 * store. Sample buffers come in through the Java-declared onRecord, wait in the main-thread queue
 * and reach the delegate in settle(), unless recording was stopped in the meantime. The video test
 * sends calls down to Java and lets scripted events come back up. The list tests compare the saved
 * text after their edits, so they fix the stored format as well as the results.
 */
#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/LogCapture.h"
#include "engine/data/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "services/AudioHelper.h"
#include "services/AudioRecordDelegate.h"
#include "services/DownloadAppUtil.h"
#include "services/VideoHelper.h"

using bridgetest::BridgeJvmTest;
using engine::JniHelper;

namespace {

constexpr const char* kAudio = "com/games/helper/audio/AudioHelper";

// Copies the samples during the call, since a bare pointer promises nothing about them afterwards.
// Each delivery becomes its own inner vector, so the tests see how many calls came as well as what
// they held.
struct RecordingSamples : AudioRecordDelegate {
    std::vector<std::vector<float>> buffers;
    void onRecord(float* samples, int count) override { buffers.emplace_back(samples, samples + count); }
};

// AudioHelper keeps its delegate in shared state that outlasts a single test, so recording is
// stopped at both ends of each one.
class RecordingJvmTest : public BridgeJvmTest {
protected:
    void SetUp() override
    {
        // The base goes first because it prepares the bridge state and the call record that the
        // next two lines work on.
        BridgeJvmTest::SetUp();
        AudioHelper::stopRecord();
        // stopRecord can leave a line in the call record, and a test below expects exactly one
        // such line of its own.
        clearCalls();
    }
    void TearDown() override
    {
        // The delegate was a local of the test body and is already destroyed here, so recording
        // ends before the base class takes over.
        AudioHelper::stopRecord();
        BridgeJvmTest::TearDown();
    }
    /// Calls the Java-declared native straight through JNI, with a Java array of `samples` (null when `null`).
    static void callOnRecord(int count, const std::vector<float>& samples, bool null)
    {
        engine::JniMethodInfo info;
        // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kAudio, "onRecord", "(I[F)V"));
        jfloatArray array = nullptr;
        if (!null) {
            // The array is sized by the samples and not by count, which lets a case make the two
            // disagree.
            array = info.env->NewFloatArray(static_cast<jsize>(samples.size()));
            info.env->SetFloatArrayRegion(array, 0, static_cast<jsize>(samples.size()), samples.data());
        }
        info.env->CallStaticVoidMethod(info.classID, info.methodID, count, array);
        // A Java exception left pending would disturb the JNI calls that follow, so it is cleared
        // as well as reported.
        EXPECT_FALSE(JniHelper::checkAndClearException(info.env, "onRecord"));
        // The test thread was not entered from Java, so no return to Java frees its local
        // references; calls in a loop would pile them up.
        if (array) info.env->DeleteLocalRef(array);
    }
};

TEST_F(RecordingJvmTest, SamplesFromTheJavaRecorderReachTheDelegateOnTheMainThread)
{
    RecordingSamples delegate;
    // All three values are exact in binary, so the parsed floats can be compared with ==.
    scriptSet("AudioHelper.startRecord.samples", "0.5,-0.25,0.125");
    engine::LogCapture log;
    AudioHelper::startRecord(&delegate);
    joinAnswerThreads();
    EXPECT_TRUE(delegate.buffers.empty()) << "handed over at the next frame";
    settle();
    EXPECT_EQ(delegate.buffers, (std::vector<std::vector<float>>{{0.5f, -0.25f, 0.125f}}));
    EXPECT_EQ(log.count("FaceBookCallback: onRecord"), 1);
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    EXPECT_EQ(calls("AudioHelper.startRecord"), std::vector<std::string>{"AudioHelper.startRecord()"});

    // Stopped before the frame: the late buffer is dropped.
    callOnRecord(2, {1.f, 2.f}, false);
    AudioHelper::stopRecord();
    settle();
    EXPECT_EQ(delegate.buffers.size(), 1u);
    EXPECT_EQ(calls("AudioHelper.stopRecord"), std::vector<std::string>{"AudioHelper.stopRecord()"});
}

// Java's count is not trusted: only what the array holds is read, and nothing for a null array or a count <= 0.
TEST_F(RecordingJvmTest, CountBeyondTheArrayAndNullArraysAreSafe)
{
    RecordingSamples delegate;
    scriptSet("AudioHelper.startRecord.samples", "");
    // The delegate must be in place before the direct calls below, or their buffers would have
    // nobody to go to.
    AudioHelper::startRecord(&delegate);
    struct Case {
        int count;
        std::vector<float> samples;
        bool null;
        std::vector<std::vector<float>> expected;
    };
    // An empty expectation means that onRecord is not called at all, which differs from one call
    // with an empty buffer. Count 5 with two samples gives both, count 1 gives the first alone,
    // and count 2 with an empty array gives no call.
    const Case cases[] = {
        {5, {0.5f, 0.25f}, false, {{0.5f, 0.25f}}},
        {1, {0.5f, 0.25f}, false, {{0.5f}}},
        {4, {}, true, {}},
        {0, {1.f}, false, {}},
        {-3, {1.f}, false, {}},
        {2, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << (c.null ? " null array" : ""));
        delegate.buffers.clear();
        callOnRecord(c.count, c.samples, c.null);
        settle();
        EXPECT_EQ(delegate.buffers, c.expected);
    }
    // The same through the recorder: a short array with a larger count, and a null one.
    delegate.buffers.clear();
    scriptSet("AudioHelper.startRecord.samples", "0.75");
    scriptSet("AudioHelper.startRecord.count", "100");
    AudioHelper::startRecord(&delegate);
    scriptSet("AudioHelper.startRecord.samples", "<null>");
    AudioHelper::startRecord(&delegate);
    joinAnswerThreads();
    settle();
    // The first start brings one sample with a count of 100 and must yield just {0.75}. The second
    // brings a null array, still with that count, and must add nothing.
    EXPECT_EQ(delegate.buffers, (std::vector<std::vector<float>>{{0.75f}}));
}

TEST_F(RecordingJvmTest, StartWithoutADelegateClearsItAndMakesNoJavaCall)
{
    RecordingSamples delegate;
    scriptSet("AudioHelper.startRecord.samples", "");
    AudioHelper::startRecord(&delegate);
    AudioHelper::startRecord(nullptr);
    EXPECT_EQ(AudioHelper::getInstance()->getDelegate(), nullptr);
    // The single line comes from the first start; the null one never reached Java.
    EXPECT_EQ(calls("AudioHelper.startRecord").size(), 1u);
}

TEST_F(BridgeJvmTest, VideoCallsFindTheirJavaMethodsAndItsEventsResolve)
{
    scriptSet("VideoHelper.initVideo.events", "onRotateToland,onRotateToport,onClickFull,onClickFull:false,onClickClose");
    engine::LogCapture log;
    VideoHelper::initVideo();
    VideoHelper::setVisibleBtClose(true);
    VideoHelper::setEnableRotate(false);
    VideoHelper::setFullScreen(true);
    VideoHelper::showProgress(false);
    // The scripted events come back from Java after initVideo, so their log lines are complete
    // only after the join and the settle.
    joinAnswerThreads();
    settle();
    // The two log checks cover opposite directions: a Java method that C++ cannot find, and a
    // native that Java cannot resolve.
    EXPECT_EQ(log.count("Can't not find static method"), 0);
    EXPECT_FALSE(log.contains("UnsatisfiedLinkError"));
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"VideoHelper.initVideo()", "VideoHelper.setVisibleBtClose(true)",
                                                    "VideoHelper.setEnableRotate(false)",
                                                    "VideoHelper.setFullScreen(true)",
                                                    "VideoHelper.showProgress(false)"}));
    for (const char* text : {"VD: onRotateToland", "VD: onRotateToport", "VD: onClickClose"})
        EXPECT_EQ(log.count(text), 1) << text;
    // Expected false once the events have run, although setVisibleBtClose(true) was passed on
    // earlier.
    EXPECT_FALSE(VideoHelper::isShowBtClose());
}

// A missing key and a saved empty text both read as "" here.
std::string saved(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key, ""); }

TEST_F(BridgeJvmTest, StepListWorkedSequence)
{
    const char* key = "listurlSchemesstate1";
    DownloadAppUtil::addTolistAppStep1("sa", 0);
    EXPECT_EQ(saved(key), "sa,0;");
    DownloadAppUtil::addTolistAppStep1("sb", 1);
    EXPECT_EQ(saved(key), "sa,0;sb,1;");
    EXPECT_EQ(DownloadAppUtil::checkAppStep1("sa"), 0);
    // A known scheme is updated in place: sa keeps its position before sb, and no second entry
    // appears.
    DownloadAppUtil::addTolistAppStep1("sa", 2);
    EXPECT_EQ(saved(key), "sa,2;sb,1;");
    // The result is not the stored step. Step 0 gave 0 above, step 2 gives 1 here, and a scheme
    // that is not listed gives -1 without being added.
    EXPECT_EQ(DownloadAppUtil::checkAppStep1("sa"), 1);
    EXPECT_EQ(DownloadAppUtil::checkAppStep1("sc"), -1);
    EXPECT_EQ(saved(key), "sa,2;sb,1;");
    DownloadAppUtil::removeAppStep1("sa");
    EXPECT_EQ(saved(key), "sb,1;");
    DownloadAppUtil::removeAppStep1("sc");
    EXPECT_EQ(saved(key), "sb,1;");
}

TEST_F(BridgeJvmTest, StepListMatchesWholeSchemesClampsStepsAndStaysInRange)
{
    const char* key = "listurlSchemesstate1";
    DownloadAppUtil::addTolistAppStep1("xaby", 0);
    EXPECT_EQ(DownloadAppUtil::checkAppStep1("ab"), -1) << "ab only occurs inside xaby";
    // Steps are held to 0 through 9, which keeps them to one digit in the saved text: 12 becomes 9
    // and -4 becomes 0.
    DownloadAppUtil::addTolistAppStep1("ab", 12);
    DownloadAppUtil::addTolistAppStep1("c", -4);
    EXPECT_EQ(saved(key), "xaby,0;ab,9;c,0;");
    // The removal must take out the entry ab and leave the same letters inside xaby alone.
    DownloadAppUtil::removeAppStep1("ab");
    EXPECT_EQ(saved(key), "xaby,0;c,0;");
    EXPECT_EQ(DownloadAppUtil::checkAppStep1("xaby"), 0);

    engine::LogCapture log;
    // A comma or semicolon inside a scheme would split its entry in the saved text, so both are
    // refused, as is an empty scheme.
    DownloadAppUtil::addTolistAppStep1("a;b", 1);
    DownloadAppUtil::addTolistAppStep1("a,b", 1);
    DownloadAppUtil::addTolistAppStep1("", 1);
    EXPECT_EQ(saved(key), "xaby,0;c,0;");
    EXPECT_EQ(log.count("refused"), 3);

    // A text cut short at its end: edits stay inside it and the entry gets its separator back.
    for (const char* cut : {"sa,", "sa", "sb,1;sa,"}) {
        SCOPED_TRACE(cut);
        engine::UserDefault::getInstance()->setStringForKey(key, cut);
        // An entry that has lost its step digit counts as present and reads as 1.
        EXPECT_EQ(DownloadAppUtil::checkAppStep1("sa"), 1);
        DownloadAppUtil::addTolistAppStep1("sa", 0);
        EXPECT_EQ(DownloadAppUtil::checkAppStep1("sa"), 0);
        // Just the last five characters are compared, because the third text keeps another entry
        // in front and becomes "sb,1;sa,0;".
        EXPECT_EQ(saved(key).substr(saved(key).size() - 5), "sa,0;");
        DownloadAppUtil::removeAppStep1("sa");
        EXPECT_EQ(DownloadAppUtil::checkAppStep1("sa"), -1);
    }
    // The last entry lacks its semicolon; adding must supply it first, or the two entries would
    // run together as "sb,1sa,3;".
    engine::UserDefault::getInstance()->setStringForKey(key, "sb,1");
    DownloadAppUtil::addTolistAppStep1("sa", 3);
    EXPECT_EQ(saved(key), "sb,1;sa,3;");
}

// Unlike the step list, this one puts semicolons between schemes and none at the end. Adding a
// scheme twice keeps one copy, and neither an inner part (ab) nor a beginning (xab) of xaby counts
// as a match.
TEST_F(BridgeJvmTest, DownloadListComparesWholeSchemes)
{
    const char* key = "listurlSchemesstate2";
    DownloadAppUtil::addTolistAppDownload("xaby");
    DownloadAppUtil::addTolistAppDownload("xaby");
    EXPECT_EQ(saved(key), "xaby");
    EXPECT_FALSE(DownloadAppUtil::checkAppDownload("ab"));
    DownloadAppUtil::addTolistAppDownload("ab");
    EXPECT_EQ(saved(key), "xaby;ab");
    EXPECT_TRUE(DownloadAppUtil::checkAppDownload("ab"));
    EXPECT_TRUE(DownloadAppUtil::checkAppDownload("xaby"));
    EXPECT_FALSE(DownloadAppUtil::checkAppDownload("xab"));
    EXPECT_FALSE(DownloadAppUtil::checkAppDownload(""));
    DownloadAppUtil::addTolistAppDownload("p;q");
    DownloadAppUtil::addTolistAppDownload("p,q");
    DownloadAppUtil::addTolistAppDownload("");
    EXPECT_EQ(saved(key), "xaby;ab");
}

} // namespace
