<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Σχετικά με το Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Απόκρυψη Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Τερματισμός Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Επεξεργασία</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Αναίρεση</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ακύρωση αναίρεσης</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Αποκοπή</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Αντιγραφή</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Επικόλληση</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Διαγραφή</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Επιλογή όλων</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Παράθυρο</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Ελαχιστοποίηση</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Μεταφορά όλων μπροστά</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Έκδοση %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Αναβαθμίστε τα PDF σας με τον κορυφαίο επεξεργαστή PDF με τεχνητή νοημοσύνη.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Εγκατάσταση</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Λήψη…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Εγκατάσταση…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Αναμονή για σύνδεση δικτύου…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Συνδεθείτε στο δίκτυο από το πρόγραμμα περιήγησης για να συνεχίσετε</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Η εγκατάσταση ολοκληρώθηκε</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Το Tavo εγκαταστάθηκε με επιτυχία. Το πρόγραμμα εγκατάστασης θα κλείσει αυτόματα σε %n δευτερόλεπτο.</numerusform>
            <numerusform>Το Tavo εγκαταστάθηκε με επιτυχία. Το πρόγραμμα εγκατάστασης θα κλείσει αυτόματα σε %n δευτερόλεπτα.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Έναρξη</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Προειδοποίηση</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Το Tavo εκτελείται αυτήν τη στιγμή. Κλείστε το Tavo και κάντε κλικ στο «%@» για να προσπαθήσετε ξανά.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Συνέχεια</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Έξοδος</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Σφάλμα εγκατάστασης</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Παρουσιάστηκε σφάλμα κατά την εγκατάσταση. Δοκιμάστε να εγκαταστήσετε ξανά το Tavo για να διορθώσετε το πρόβλημα.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Δεν υπάρχει αρκετός χώρος στον δίσκο για την εγκατάσταση του Tavo. Ελευθερώστε %@ και δοκιμάστε ξανά.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Δεν υπάρχει αρκετός χώρος στον δίσκο για την εγκατάσταση του Tavo. Ελευθερώστε χώρο και δοκιμάστε ξανά.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Κάντε κλικ εδώ για περισσότερη βοήθεια.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Επανάληψη</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Συμφωνία άδειας χρήσης</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Πολιτική απορρήτου</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Κάνοντας κλικ στην «Εγκατάσταση», αποδέχεστε τη %@ και την %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Ορισμός αναγνωριστικού καναλιού</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Μη έγκυρο αναγνωριστικό</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Σύνδεση στον διακομιστή μεσολάβησης</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Ο διακομιστής μεσολάβησης %@ ζητά όνομα χρήστη και κωδικό πρόσβασης.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Ο διακομιστής μεσολάβησης %@ δεν αποδέχτηκε το όνομα χρήστη και τον κωδικό πρόσβασης.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Όνομα χρήστη</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Κωδικός πρόσβασης</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Σύνδεση</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Ο διακομιστής μεσολάβησης %@ δεν είναι προσβάσιμος. Ελέγξτε τις ρυθμίσεις του και δοκιμάστε ξανά.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Ο διακομιστής μεσολάβησης %@ απέρριψε τη σύνδεση με τον διακομιστή λήψης.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Δεν ήταν δυνατή η ανάγνωση του αρχείου ρυθμίσεων διακομιστή μεσολάβησης %@. Ελέγξτε τις ρυθμίσεις του διακομιστή μεσολάβησης και δοκιμάστε ξανά.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Η εγκατάσταση του Tavo βρίσκεται ακόμα σε εξέλιξη. Θέλετε σίγουρα να κάνετε έξοδο;</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Συνέχεια εγκατάστασης</translation>
    </message>
</context>
</TS>
