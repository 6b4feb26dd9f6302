#!/bin/sh
# A stand-in for a cash drawer's program: each start adds a line, with the
# number of arguments it was given, to the file beside it.
echo "start $#" >> "$0.starts"
