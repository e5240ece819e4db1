/*
 * The entry point of the phone number module (zantorin-phonenumber.so),
 * which holds LibPhoneNumberPlan and links libphonenumber, so that the
 * program loads them only when a number needs them (LazyNumberPlan). The
 * caller owns the plan made.
 */
#include "platform/phonenumber/LibPhoneNumberPlan.h"

extern "C" Q_DECL_EXPORT NumberPlan *zantorin_make_number_plan()
{
    return new LibPhoneNumberPlan;
}
