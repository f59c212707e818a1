package com.games.helper.fir;

/** Desktop stand-in of the phone's FIRDatabaseHelper; its methods come with the bridge that calls them. */
public final class FIRDatabaseHelper {
    private FIRDatabaseHelper() {}
}
