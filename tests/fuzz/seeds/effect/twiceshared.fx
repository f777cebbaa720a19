shared shared x;
