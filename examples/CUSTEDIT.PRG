* CUSTEDIT.PRG - edit one customer record
* Clipper 5.2, 1993

#include "inkey.ch"
#include "box.ch"

FUNCTION CustEdit()
LOCAL cName := SPACE( 30 )
LOCAL cCity := SPACE( 20 )
LOCAL dSince := CTOD( "01/01/93" )
LOCAL lActive := .T.
LOCAL GetList := {}

   CLS
   @  2, 10 SAY "Customer record" COLOR "GR+/B"
   @  4, 12 SAY "Name  :" GET cName PICTURE "@!"
   @  5, 12 SAY "City  :" GET cCity
   @  6, 12 SAY "Since :" GET dSince
   @  7, 12 SAY "Active:" GET lActive
   @  1,  8 TO 9, 60 DOUBLE COLOR "W+/B"
   @ 10,  8 SAY Replicate( "-", 53 )
   @ 11,  8, 13, 60 BOX B_SINGLE + " "
   @ 12, 10 SAY "PgDn saves, Esc leaves"
   @ 24, 10 PROMPT "Save"
   READ

RETURN NIL
