# SPDX-License-Identifier: MIT
# Sourced by bench/run (its start, stop, tool, probe and work): from the release on a
# cell of a 40 x 25 board to the last present of the program's answer, on the whole
# empty board opening (1 mine) and on the reveal of 999 mines, under the benchmark's
# X server and under one without MIT-SHM (as over ssh -X). Sets answer_* for the summary.
ANSWER_ROUNDS=${ANSWER_ROUNDS:-40}

# board_cfg FILE MINES: the built-in settings (as the runner's "Konec" saves them) with
# a 40 x 25 board of MINES mines.
board_cfg() {
  local dir
  dir=$(mktemp -d "$work/cfg.XXXX")
  : > "$dir/last.cfg"
  printf 'move 300 445\npress left\nrelease left\n' > "$dir/script.txt"
  (cd "$dir" && "$headless" script.txt > /dev/null 2>&1) || true
  cp "$dir/last.cfg" "$1"
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x' 40 0 25 0 $(($2 & 255)) $(($2 >> 8)))" |
    dd of="$1" bs=1 seek=36 conv=notrunc status=none
}

# answers_run MINES: sets answer to the figure of the tool's answers.
answers_run() {
  local folder=$work/answers-$1
  board_cfg "$work/board-$1.cfg" "$1"
  start_cfg="$work/board-$1.cfg" start "$folder" "$probe"
  sleep 0.5
  "$tool" click "$window" 300 45 270 290  # "Nova hra", "O.K."
  sleep 0.3
  # The middle of the board; "Znovu" of the end dialog starts the next game.
  "$tool" releases "$window" "$ANSWER_ROUNDS" 327 240 230 65 "$folder/releases.log"
  stop
  answer=$("$tool" answers "$folder/releases.log" "$folder/probe.log")
}

answers_all() {
  answers_run 1
  answer_open=$answer
  answers_run 999
  answer_reveal=$answer
  echo "whole empty board opening: $answer_open"
  echo "999 mines revealed: $answer_reveal"
  # The same on an X server without shared memory.
  local saved=$DISPLAY noshm_pid
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -extension MIT-SHM 3> "$work/display-noshm" > /dev/null 2>&1 &
  noshm_pid=$!
  for _ in $(seq 100); do [ -s "$work/display-noshm" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display-noshm")"
  xdotool sleep 100000 > /dev/null 2>&1 &
  local keeper=$!
  answers_run 1
  answer_open_noshm=$answer
  answers_run 999
  answer_reveal_noshm=$answer
  kill "$keeper" "$noshm_pid" 2> /dev/null || true
  export DISPLAY=$saved
  echo "without MIT-SHM: whole empty board opening: $answer_open_noshm; 999 mines revealed: $answer_reveal_noshm"
}
