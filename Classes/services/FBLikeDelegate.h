#pragma once

/// Told the like answer.
class FBLikeDelegate {
public:
    virtual ~FBLikeDelegate() = default;
    virtual void onLike(bool liked) { (void)liked; }
};
