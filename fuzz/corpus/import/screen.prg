FUNCTION Main()
LOCAL cName := SPACE(20)
   @  2,  5, 10, 60 BOX "…Õª∫ºÕ»∫ " COLOR "W+/B"
   @  6,  8 SAY "Name:" GET cName PICTURE "@!"
   READ
RETURN NIL
