# The command's tests run the built program, which draws with gnuplot, and look at the page in
# headless Chromium.
add_dependencies(balance_tests sundae)
gtest_discover_tests(balance_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS balance TIMEOUT 600)
# scripts/balance-slurm.sh on a one-node Slurm cluster of its own; skipped (77) without Slurm.
add_test(NAME BalanceOnASlurmCluster COMMAND bash ${dir}/slurm-cluster-test.sh $<TARGET_FILE:sundae> ${CMAKE_SOURCE_DIR})
set_tests_properties(BalanceOnASlurmCluster PROPERTIES LABELS "balance;slurm" TIMEOUT 600 SKIP_RETURN_CODE 77)
