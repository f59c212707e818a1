package com.games.helper.ads;

/** Desktop stand-in of the phone's AdsHelper; its methods come with the bridge that calls them. */
public final class AdsHelper {
    private AdsHelper() {}
}
