# Writes fixed_drawing_r12.dxf, the R12 DXF that the canvas export must give for the fixed test drawing of
# tests/canvas/test_dxf_writer.cpp, group by group from the layout of the format (not from our writer).
# Run from the repository root: /usr/bin/python3 tests/data/canvas/fixed_drawing_r12.py
out=[]
def g(c,v): out.extend([str(c), v])
def r(c,v): g(c, '%.6f' % v)
def pt(x,y,o=0): r(10+o,x); r(20+o,y); g(30+o,'0.0')
g(0,'SECTION');g(2,'HEADER');g(9,'$ACADVER');g(1,'AC1009');g(9,'$INSBASE');g(10,'0.0');g(20,'0.0');g(30,'0.0')
g(9,'$EXTMIN');pt(-10,-5);g(9,'$EXTMAX');pt(210,110);g(0,'ENDSEC')
# layers by first use: Survey lines(1) Soundings(2) Notes(3) Default(0) Hidden(4) 99
g(0,'SECTION');g(2,'TABLES');g(0,'TABLE');g(2,'LAYER');g(70,'6')
for n in ['Survey lines','Soundings','Notes','Default','Hidden']:
    g(0,'LAYER');g(2,n);g(70,'0');g(62,'7');g(6,'CONTINUOUS')
g(0,'ENDTAB');g(0,'ENDSEC')
g(0,'SECTION');g(2,'ENTITIES')
S='Survey lines'
g(0,'LINE');g(8,S);pt(0,0);pt(100,50.25,1)
g(0,'CIRCLE');g(8,S);pt(50,25);r(40,12.5)
g(0,'POINT');g(8,'Soundings');pt(10.125,-20.5)
g(0,'POINT');g(8,'Soundings');pt(-3,1234567.891)
g(0,'TEXT');g(8,'Notes');pt(5,6);r(40,10);g(1,'Wreck 1912')
g(0,'TEXT');g(8,'Notes');pt(7.5,8);r(40,2.5);g(1,'N');r(50,90)
def poly(layer, closed, vs):
    g(0,'POLYLINE');g(8,layer);g(66,'1');g(70,'1' if closed else '0')
    for x,y in vs: g(0,'VERTEX');g(8,layer);pt(x,y)
    g(0,'SEQEND');g(8,layer)
poly('Default',True,[(1,2),(3,2),(3,4),(1,4)])
g(0,'CIRCLE');g(8,S);pt(2,1);r(40,1.5)
poly(S,False,[(0,0),(10,0),(10,10)])
poly('Soundings',True,[(20,20),(30,20),(25,30)])
g(0,'POINT');g(8,'0');pt(1.5,2.5)
g(0,'ENDSEC');g(0,'EOF')
open('tests/data/canvas/fixed_drawing_r12.dxf','wb').write(('\r\n'.join(out)+'\r\n').encode('ascii'))
