FUNCTION CUSTFORM()

   @  2,  5, 10, 50 BOX "…Õª∫ºÕ»∫ " COLOR "W+/B"
   @  4,  8 SAY "Name:"
   @  6,  8 SAY "Street:"
   @  8,  8 SAY "City:"
   @ 20,  5 SAY "F10 saves"
   READ

RETURN NIL
