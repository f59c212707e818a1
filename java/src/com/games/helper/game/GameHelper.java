package com.games.helper.game;

/** Desktop stand-in of the phone's GameHelper; its methods come with the bridge that calls them. */
public final class GameHelper {
    private GameHelper() {}
}
