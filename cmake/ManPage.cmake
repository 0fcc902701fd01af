# Writes the manual page of vantorim-cli from its own --help texts: the
# overview, then one subsection per command with that command's --help.
# Run as: cmake -DCLI=<vantorim-cli> -DVERSION=<x.y.z> -DOUT=<file.1> -P ManPage.cmake
foreach(var CLI VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

# A sanitizer build's leak report at exit must not stop the page.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

function(run_help out)
  execute_process(COMMAND ${CLI} ${ARGN} --help
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as preformatted roff: backslashes and hyphens escaped, lines that
# begin with a control character defused.
function(roff_block out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "\n." "\n\\&." text "\n${text}")
  string(REPLACE "\n'" "\n\\&'" text "${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  string(STRIP "${text}" text)
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

run_help(overview)
string(FIND "${overview}" "Commands:" at)
if(at LESS 0)
  message(FATAL_ERROR "${CLI} --help lists no commands")
endif()
string(SUBSTRING "${overview}" ${at} -1 command_part)
string(REGEX MATCHALL "\n  [a-z0-9][a-z0-9-]* " entries "${command_part}")

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page ".TH VANTORIM\\-CLI 1 \"${date}\" \"vantorim-cli ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nvantorim\\-cli \\- the file and folder tools of Vantorim Steerhall on the command line\n")
string(APPEND page ".SH SYNOPSIS\n.B vantorim\\-cli\n.I command\n[\\fIoptions\\fR]\n.br\n.B vantorim\\-cli\n\\-\\-help | \\-\\-version\n")
string(APPEND page ".SH DESCRIPTION\n")
roff_block(block "${overview}")
string(APPEND page "${block}")
string(APPEND page ".SH COMMANDS\n")
foreach(entry ${entries})
  string(STRIP "${entry}" name)
  run_help(text ${name})
  string(REPLACE "-" "\\-" title "${name}")
  roff_block(block "${text}")
  string(APPEND page ".SS ${title}\n${block}")
endforeach()
string(APPEND page ".SH FILES\n.TP\n.I ~/.local/share/Belvantic/Vantorim/\n"
  "Default working directory with the operation log that undo reads back.\n"
  ".TP\n.I ~/.local/share/Belvantic/Vantorim/journal.sqlite\n"
  "The journal of runs that changed files, which history and undo read.\n"
  ".TP\n.I ~/.config/Belvantic/Vantorim.reg\nSettings shared with the desktop program.\n")
string(APPEND page ".SH SEE ALSO\n.BR vantorim (1)\n")
file(WRITE "${OUT}" "${page}")
