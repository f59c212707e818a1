package com.games.helper.game;

/** Desktop stand-in of the phone's GGHelper; its methods come with the bridge that calls them. */
public final class GGHelper {
    private GGHelper() {}
}
