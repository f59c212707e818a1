package com.games.helper.fb;

/** Desktop stand-in of the phone's FBHelper; its methods come with the bridge that calls them. */
public final class FBHelper {
    private FBHelper() {}
}
