# cmake -DPROGRAM=<binary> -DOUTPUT=<page.1.gz> -DPORT=<link port> -DDESKTOP_ID=<id> -P TavManPage.cmake
# Writes the program's manual page from what its own --help prints, so the two
# never disagree; the sections --help has no room for are added here.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                ENCODING UTF-8)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# roff: a backslash is an escape, a leading dot or quote a request, and a
# plain "-" may be set as a hyphen where an option needs a minus sign.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${help}")
set(name "")
set(description "")
set(options "")
set(section head)
foreach(line IN LISTS lines)
  if(section STREQUAL head)
    if(line MATCHES "^Usage: ([^ ]+)")
      set(name "${CMAKE_MATCH_1}")
    elseif(line STREQUAL "Options:")
      set(section options)
    elseif(NOT line STREQUAL "")
      string(APPEND description "${line}\n")
    endif()
  elseif(line MATCHES "^  (-[^ ].*[^ ])  +([^ ].*)$")
    # "  -h, --help, -?  Displays this help."
    set(raw_flags "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_2}")
    string(REPLACE ", " ";" raw_flags "${raw_flags}")
    set(flags "")
    foreach(flag IN LISTS raw_flags)
      roff_text(flag "${flag}")
      list(APPEND flags "\\fB${flag}\\fR")
    endforeach()
    list(JOIN flags ", " flags)
    string(APPEND options ".TP\n${flags}\n${text}")
  elseif(line MATCHES "^ +([^ ].*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND options " ${text}")
  endif()
endforeach()
string(REGEX REPLACE "([^\n])\\.TP" "\\1\n.TP" options "${options}")
if(name STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help did not print a usage line and options:\n${help}")
endif()

# The first description line is the program's title and version.
string(FIND "${description}" "\n" end_of_title)
string(SUBSTRING "${description}" 0 ${end_of_title} title)
math(EXPR end_of_title "${end_of_title} + 1")
string(SUBSTRING "${description}" ${end_of_title} -1 description)
string(REPLACE "\n" " " description "${description}")
string(STRIP "${description}" description)
roff_text(description "${description}")
roff_text(roff_name "${name}")
string(TOUPPER "${name}" upper)

file(WRITE ${OUTPUT}.roff ".TH ${upper} 1 \"\" \"${title}\" \"User Commands\"
.SH NAME
${roff_name} \\- desktop companion of the Tavelorium phone app
.SH SYNOPSIS
.B ${roff_name}
[\\fIoptions\\fR]
.SH DESCRIPTION
${description}
.PP
Pairing works over UDP on one port, ${PORT} unless changed in the main window:
the program sends a hello to the local networks' broadcast addresses once a
second until the phone answers. A firewall must let UDP on that port in.
.SH OPTIONS
${options}
.PP
Options of Qt applications, such as \\fB\\-platform\\fR and \\fB\\-style\\fR, are
passed on to Qt.
.SH FILES
.TP
.I ~/.config/tavelorium/prefs.ini
The settings (under \\fB$XDG_CONFIG_HOME\\fR when that is set).
.TP
.I ~/.config/autostart/${DESKTOP_ID}.desktop
Written while \\(lqStart at login\\(rq is on.
.SH ENVIRONMENT
.TP
.B QT_LOGGING_RULES
Qt's logging rules; they have the last word over \\fB\\-\\-verbose\\fR, for
example \\fBtavelorium.link.debug=false\\fR quietens the link.
.TP
.B XDG_CONFIG_HOME
Where the settings folder is.
.SH DIAGNOSTICS
Warnings, and with \\fB\\-\\-verbose\\fR the debug log, are written to standard
error; there is no log file.
.SH SEE ALSO
.BR cava (1)
")

# Debian wants manual pages compressed without a time stamp.
execute_process(COMMAND gzip -9n OUTPUT_FILE ${OUTPUT} INPUT_FILE ${OUTPUT}.roff
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed (${status})")
endif()
file(REMOVE ${OUTPUT}.roff)
