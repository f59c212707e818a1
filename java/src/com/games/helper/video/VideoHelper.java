package com.games.helper.video;

/** Desktop stand-in of the phone's VideoHelper; its methods come with the bridge that calls them. */
public final class VideoHelper {
    private VideoHelper() {}
}
