<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>אודות Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>הסתר את Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>צא מ-Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>עריכה</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>בטל</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>בצע שוב</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>גזור</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>העתק</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>הדבק</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>מחק</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>בחר הכל</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>חלון</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>מזער</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>סגור</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>הבא הכל לחזית</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>גרסה %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>שדרגו את קובצי ה-PDF שלכם עם עורך ה-PDF המתקדם ביותר מבוסס AI.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>התקנה</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>בהורדה…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>בהתקנה…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>בהמתנה לרשת…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>יש להתחבר לרשת בדפדפן האינטרנט כדי להמשיך</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>ההתקנה הצליחה</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo הותקן בהצלחה ותוכנית ההתקנה תיסגר אוטומטית בעוד %n שנייה.</numerusform>
            <numerusform>Tavo הותקן בהצלחה ותוכנית ההתקנה תיסגר אוטומטית בעוד %n שניות.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>התחלה</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>אזהרה</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo פועל כעת. יש לצאת מ-Tavo וללחוץ על &quot;%@&quot; כדי לנסות שוב.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>המשך</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>יציאה</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>שגיאת התקנה</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>אירעה שגיאה במהלך ההתקנה. כדי לפתור את הבעיה, יש לנסות להתקין מחדש את Tavo.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>אין מספיק מקום בדיסק כדי להתקין את Tavo. יש לפנות %@ ולנסות שוב.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>אין מספיק מקום בדיסק כדי להתקין את Tavo. יש לפנות מקום ולנסות שוב.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>לחצו כאן לקבלת עזרה נוספת.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>ניסיון חוזר</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>הסכם הרישיון</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>מדיניות הפרטיות</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>לחיצה על &quot;התקנה&quot; מהווה את הסכמתכם ל%@ ול%@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>הגדרת מזהה ערוץ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>מזהה לא חוקי</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>התחברות לשרת הפרוקסי</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>שרת הפרוקסי %@ מבקש שם משתמש וסיסמה.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>שרת הפרוקסי %@ לא קיבל את שם המשתמש והסיסמה.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>שם משתמש</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>סיסמה</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>התחברות</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>אין גישה לשרת הפרוקסי %@. יש לבדוק את הגדרות הפרוקסי ולנסות שוב.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>שרת הפרוקסי %@ דחה את החיבור לשרת ההורדה.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>לא ניתן לקרוא את קובץ תצורת הפרוקסי %@. יש לבדוק את הגדרות הפרוקסי ולנסות שוב.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>ההתקנה של Tavo עדיין מתבצעת. האם לצאת בכל זאת?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>המשך בהתקנה</translation>
    </message>
</context>
</TS>
