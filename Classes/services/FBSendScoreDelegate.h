#pragma once

/// Told a score the Java side reports as submitted.
class FBSendScoreDelegate {
public:
    virtual ~FBSendScoreDelegate() = default;
    virtual void onSendScore(int score) { (void)score; }
};
