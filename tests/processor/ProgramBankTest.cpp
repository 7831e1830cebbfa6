// The bank of programs: fresh content, independent entries, the current one.
#include "ProgramBank.h"

#include <gtest/gtest.h>

TEST (ProgramBank, FreshBankAndIndependentEntries)
{
    ProgramBank bank;
    EXPECT_EQ (bank.getCurrentProgram(), 0);
    for (int k = 0; k < ProgramBank::size; ++k)
        EXPECT_EQ (bank[k].name, "Default");

    bank[5].values[Cutoff] = 0.9f;
    EXPECT_EQ (bank[6].values[Cutoff], 0.5f);

    bank.select (5);
    EXPECT_EQ (&bank.current(), &bank[5]);
}
