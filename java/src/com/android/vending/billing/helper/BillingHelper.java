package com.android.vending.billing.helper;

/** Desktop stand-in of the phone's store billing helper; its methods come with the billing bridge. */
public final class BillingHelper {
    private BillingHelper() {}
}
