package com.games.helper.audio;

/** Desktop stand-in of the phone's AudioHelper; its methods come with the bridge that calls them. */
public final class AudioHelper {
    private AudioHelper() {}
}
