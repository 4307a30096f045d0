FUNCTION VELKSD()

   @  1,  2, 10, 40 BOX "…Õª∫ºÕ»∫ "
   @  3,  4 SAY "Name:"
   @  5,  4 SAY "Street:"
   @  7,  4 SAY "City:"

RETURN NIL
