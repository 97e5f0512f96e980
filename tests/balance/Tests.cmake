# The command's tests run the built program, which draws with gnuplot, and look at the page in
# headless Chromium.
add_dependencies(balance_tests sundae)
gtest_discover_tests(balance_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS balance TIMEOUT 600)
