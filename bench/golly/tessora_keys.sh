# The keys of a tessora-script run of a case of golly_cases: the rule from
# the file (Load Rule from file at start-up), the pattern from the browser,
# then Right runs until the keys run out: generations 1 to N.
#   tessora_keys N
tessora_keys() {
  echo "ENTER DOWN DOWN DOWN ENTER ENTER ENTER DOWN ENTER ENTER IDLE:1 IDLE:1 RIGHT IDLE:$(($1 - 1)) LEFT"
}

# The same run ended by the main menu's Quit (status 0), for a comparison
# that checks the program's status.
#   tessora_keys_quit N
tessora_keys_quit() {
  echo "$(tessora_keys "$1") ESC UP ENTER"
}
