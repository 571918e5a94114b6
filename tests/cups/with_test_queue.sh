#!/usr/bin/env bash
# Runs a test program beside a private CUPS spooler (see private_cups.bash)
# whose default queue "tapetra-test" prints into a file. The program finds
# the queue's name in TAPETRA_TEST_QUEUE and its output file in
# TAPETRA_TEST_QUEUE_OUT. Exits 77 (skipped) when no cupsd can run here,
# else with the program's status.
#   with_test_queue.sh PROGRAM [ARGS...]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/private_cups.bash"
start_private_cups
out="$cups_work/out/queue.out"
add_file_queue tapetra-test "$out"
lpadmin -d tapetra-test > /dev/null 2>&1 || skip "lpadmin could not make the queue the default"
TAPETRA_TEST_QUEUE=tapetra-test TAPETRA_TEST_QUEUE_OUT="$out" "$@"
